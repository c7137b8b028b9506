// FetchPage: the only network code of the plug-ins. One HTTP GET, redirects
// followed by the fetcher itself, the body of the final answer returned as
// 8-bit text; every failure is shown to the user and gives empty text.
#include <memory>
#include <string>

#include "engine/auction_site.h"
#include "engine/redirect_target.h"
#include "platform/inet/internet.h"
#include "platform/system/message_box.h"

namespace {

// A server that keeps redirecting must not keep the host busy without end.
constexpr int kMaxRedirects = 20;
constexpr UINT kReadBufferBytes = 1024;
constexpr const char* kInvalidAddress = "Invalid page address!";
constexpr const char* kTooManyRedirects = "Too many redirections!";
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_AUTO_REDIRECT;

bool IsRedirect(DWORD status) { return status >= 301 && status <= 303; }

void ShowInternetError(const CInternetException& error) {
  char text[1024];
  error.GetErrorMessage(text, sizeof text);
  AfxMessageBox(text, MB_ICONERROR);
}

}  // namespace

std::string CAuctionSite::FetchPage(std::string address) {
  std::string page;
  try {
    CInternetSession session;
    std::unique_ptr<CHttpConnection> connection;
    std::unique_ptr<CHttpFile> request;

    for (int redirects = 0;; ++redirects) {
      DWORD service = 0;
      std::string server, object;
      INTERNET_PORT port = 0;
      if (!AfxParseURL(address, service, server, object, port)) {
        AfxMessageBox(kInvalidAddress, MB_ICONERROR);
        return {};
      }
      connection = session.GetHttpConnection(server, port);
      // A redirect to an https address is fetched over TLS.
      const DWORD flags = kRequestFlags | (service == AFX_INET_SERVICE_HTTPS ? INTERNET_FLAG_SECURE : 0);
      request = connection->OpenRequest(HTTP_VERB_GET, object, nullptr, 1, nullptr, nullptr, flags);
      request->SendRequest();
      DWORD status = 0;
      request->QueryInfoStatusCode(status);

      if (status == 401) {
        request->ErrorDlg(0, ERROR_INTERNET_INCORRECT_PASSWORD,
                          FLAGS_ERROR_UI_FLAGS_GENERATE_DATA | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS);
        request->SendRequest();
        request->QueryInfoStatusCode(status);
      }
      if (!IsRedirect(status)) break;

      std::string headers;
      request->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, headers);
      const auto location = korrin::engine::LocationFromHeaders(headers);
      // A redirect without a location is the final answer: its body is the page.
      if (!location) break;
      if (redirects == kMaxRedirects) {
        AfxMessageBox(kTooManyRedirects, MB_ICONERROR);
        return {};
      }
      const std::string target = korrin::engine::ResolveRedirect(address, *location);
      request->Close();
      request.reset();
      connection->Close();
      connection.reset();
      if (target.empty()) {
        AfxMessageBox(kInvalidAddress, MB_ICONERROR);
        return {};
      }
      address = target;
    }

    char buffer[kReadBufferBytes];
    while (UINT read = request->Read(buffer, kReadBufferBytes)) page.append(buffer, read);
    request->Close();
    connection->Close();
    session.Close();
  } catch (const CInternetException& error) {
    ShowInternetError(error);
    page.clear();
  }
  return page;
}
