// The framework's internet classes over libcurl: one session per fetch, one
// connection and one request object per hop, one libcurl easy handle per
// request. The platform never follows redirects; the proxy is the system
// setting (the http_proxy / https_proxy / no_proxy environment).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

using INTERNET_PORT = std::uint16_t;

constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;

// Service types reported by AfxParseURL.
constexpr DWORD AFX_INET_SERVICE_UNK = 0x1000;
constexpr DWORD AFX_INET_SERVICE_HTTP = 3;
constexpr DWORD AFX_INET_SERVICE_HTTPS = 0x1003;

constexpr int HTTP_VERB_GET = 1;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;

constexpr DWORD HTTP_QUERY_RAW_HEADERS_CRLF = 22;

// Error numbers carried by CInternetException and returned by ErrorDlg.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INCORRECT_PASSWORD = 12014;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD FLAGS_ERROR_UI_FLAGS_GENERATE_DATA = 0x04;
constexpr DWORD FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS = 0x02;

// A response body longer than this fails like a broken transfer.
constexpr std::size_t kMaxResponseBodyBytes = 64u * 1024u * 1024u;

// A failure of the internet layer, with the platform's readable text for it.
class CInternetException : public std::runtime_error {
 public:
  CInternetException(DWORD error, const std::string& text) : std::runtime_error(text), m_dwError(error) {}
  // Copies the text (at most max - 1 characters and a zero) into the buffer.
  BOOL GetErrorMessage(char* buffer, UINT max) const;

  DWORD m_dwError;
};

class CHttpConnection;

// One request. SendRequest performs it: the status line, the headers and the
// whole body are received before it returns, and Read then hands out the body.
class CHttpFile {
 public:
  ~CHttpFile();
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  // Throws CInternetException when the request cannot be completed.
  BOOL SendRequest();
  BOOL QueryInfoStatusCode(DWORD& status) const;
  // HTTP_QUERY_RAW_HEADERS_CRLF: the status line and every header line of the
  // last answer, each ending in CR LF, then an empty line.
  BOOL QueryInfo(DWORD level, std::string& value) const;
  // Copies up to `count` bytes of the body; 0 at its end.
  UINT Read(void* buffer, UINT count);
  // For ERROR_INTERNET_INCORRECT_PASSWORD: asks the credentials prompt for a
  // user name and password that the next SendRequest of this request sends.
  // The credentials are kept only in this object and never logged. Returns
  // ERROR_SUCCESS when the prompt gave credentials, ERROR_CANCELLED otherwise.
  DWORD ErrorDlg(HWND parent, DWORD error, DWORD flags);
  void Close();

 private:
  friend class CHttpConnection;
  struct State;
  explicit CHttpFile(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

class CHttpConnection {
 public:
  ~CHttpConnection();
  CHttpConnection(const CHttpConnection&) = delete;
  CHttpConnection& operator=(const CHttpConnection&) = delete;

  // `flags` may hold INTERNET_FLAG_SECURE: the request then goes out over TLS;
  // INTERNET_FLAG_RELOAD adds "Cache-Control: no-cache" so that no proxy answers
  // from its cache. The object goes out as given, except that spaces, "#" and
  // control characters, which cannot stand in a request line, are %-escaped.
  std::unique_ptr<CHttpFile> OpenRequest(int verb, const std::string& object, const char* referer = nullptr,
                                         DWORD context = 1, const char** acceptTypes = nullptr,
                                         const char* version = nullptr, DWORD flags = 0);
  void Close();

 private:
  friend class CInternetSession;
  CHttpConnection(std::string agent, std::string server, INTERNET_PORT port);
  std::string agent_;
  std::string server_;
  INTERNET_PORT port_;
};

class CInternetSession {
 public:
  // The user agent defaults to the current module's application name.
  explicit CInternetSession(const char* agent = nullptr, DWORD context = 1,
                            DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, const char* proxyName = nullptr,
                            const char* proxyBypass = nullptr, DWORD flags = 0);
  ~CInternetSession();
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // A user name and password given here are not used: credentials come from
  // CHttpFile::ErrorDlg.
  std::unique_ptr<CHttpConnection> GetHttpConnection(const std::string& server,
                                                     INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT,
                                                     const char* user = nullptr, const char* password = nullptr);
  void Close();

 private:
  std::string agent_;
};

// Splits an absolute http or https address into service type, server, object
// (path with query, "/" when the address has none) and port (80 or 443 when it
// names none). FALSE when the address cannot be split.
BOOL AfxParseURL(const std::string& url, DWORD& serviceType, std::string& server, std::string& object,
                 INTERNET_PORT& port);
