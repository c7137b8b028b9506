#include <utility>

#include "platform/inet/curl_global.h"
#include "platform/inet/http_request_state.h"
#include "platform/inet/internet.h"
#include "platform/system/module_context.h"

// The session and the connection hold no handle of their own: libcurl needs
// one easy handle per request, which CHttpFile::SendRequest opens and closes.

CInternetSession::CInternetSession(const char* agent, DWORD, DWORD, const char*, const char*, DWORD)
    : agent_(agent != nullptr ? std::string(agent) : korrin::platform::CurrentModuleContext().AppName()) {
  korrin::platform::inet::EnsureCurlInitialized();
}

CInternetSession::~CInternetSession() = default;

std::unique_ptr<CHttpConnection> CInternetSession::GetHttpConnection(const std::string& server, INTERNET_PORT port,
                                                                     const char*, const char*) {
  return std::unique_ptr<CHttpConnection>(new CHttpConnection(agent_, server, port));
}

void CInternetSession::Close() {}

CHttpConnection::CHttpConnection(std::string agent, std::string server, INTERNET_PORT port)
    : agent_(std::move(agent)), server_(std::move(server)), port_(port) {}

CHttpConnection::~CHttpConnection() = default;

std::unique_ptr<CHttpFile> CHttpConnection::OpenRequest(int verb, const std::string& object, const char*, DWORD,
                                                        const char**, const char*, DWORD flags) {
  if (verb != HTTP_VERB_GET) {
    throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "Only GET requests are supported.");
  }
  auto state = std::make_unique<CHttpFile::State>();
  state->agent = agent_;
  state->server = server_;
  state->port = port_;
  state->object = object;
  state->secure = (flags & INTERNET_FLAG_SECURE) != 0;
  state->reload = (flags & INTERNET_FLAG_RELOAD) != 0;
  return std::unique_ptr<CHttpFile>(new CHttpFile(std::move(state)));
}

void CHttpConnection::Close() {}
