/*
 * Sends an HTTP GET with a new libcurl handle for each SendRequest and keeps the whole answer in
 * memory for later queries and reads. The callbacks gather headers and body in a local Transfer,
 * which moves into State only once the transfer has succeeded. After a failed send, which raises
 * CInternetException, the queries therefore return FALSE and Read returns 0. ErrorDlg only stores
 * credentials; they take effect when the caller sends again.
 */
#include <curl/curl.h>
#include <string.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/inet/curl_global.h"
#include "platform/inet/http_request_state.h"
#include "platform/inet/internet.h"
#include "platform/inet/request_address.h"
#include "platform/inet/timeouts.h"
#include "platform/system/credentials_prompt.h"
#include "platform/system/module_context.h"

void WipeText(std::string& text) {
  // explicit_bzero is not optimised away as a store before a free may be.
  explicit_bzero(text.data(), text.size());
  // Must follow the wipe: clear() sets the size to zero, and the wipe covers size() bytes.
  text.clear();
}

namespace {

// Owning the handle this way frees it on the many paths where Check throws.
struct EasyHandleCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleCleanup>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListCleanup>;

// What the callbacks collect during one transfer.
struct Transfer {
  std::string rawHeaders;
  bool headersComplete = false;
  std::string body;
  // Tells our own abort from a failure that libcurl met by itself.
  bool bodyTooLarge = false;
};

// Called by libcurl once per header line; the data has no terminating null. Line ends are
// rewritten as CR LF, whatever the server sent. For "HTTP/1.1 100 Continue", an empty line,
// "HTTP/1.1 200 OK", "A: b" and an empty line, the second status line clears the buffer, leaving
// "HTTP/1.1 200 OK\r\nA: b\r\n\r\n".
std::size_t CollectHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // Each answer (an interim 100, then the real one) starts with its status
  // line; only the last answer's headers are kept. Trailers after the end of
  // the headers are dropped.
  if (line.starts_with("HTTP/")) {
    transfer.rawHeaders.clear();
    transfer.headersComplete = false;
  } else if (transfer.headersComplete) {
    // Dropped lines must still count as consumed, since any other return value aborts the
    // transfer.
    return length;
  }
  transfer.rawHeaders.append(line);
  transfer.rawHeaders.append("\r\n");
  if (line.empty()) transfer.headersComplete = true;
  return length;
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::size_t length = size * count;
  // The body never grows past the cap, so the subtraction cannot wrap, as adding length to the
  // size might. With 10 bytes of room left, a piece of 10 is taken and one of 11 is refused.
  if (length > kMaxResponseBodyBytes - transfer.body.size()) {
    transfer.bodyTooLarge = true;
    return 0;  // makes libcurl abort the transfer
  }
  transfer.body.append(data, length);
  return length;
}

DWORD ErrorNumberFor(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_INVALID_URL;
    // A body shorter than announced, a failed socket read or write and a close without any answer
    // all count as a reset.
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default:
      return ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

// libcurl may fail without writing a detailed message. SendRequest zeroes the buffer beforehand,
// so an empty first byte selects the general text for the code.
[[noreturn]] void ThrowTransferFailure(CURLcode code, const char* errorBuffer) {
  std::string text = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  throw CInternetException(ErrorNumberFor(code), text);
}

void Check(CURLcode code) {
  if (code != CURLE_OK) {
    throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR, curl_easy_strerror(code));
  }
}

}  // namespace

CHttpFile::CHttpFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

CHttpFile::~CHttpFile() = default;

// The old answer is dropped before anything can throw, so a failed resend cannot show the previous
// status or body. Stored credentials stay for the next send.
BOOL CHttpFile::SendRequest() {
  State& state = *state_;
  state.answered = false;
  state.status = 0;
  state.rawHeaders.clear();
  state.body.clear();
  state.bodyReadOffset = 0;

  std::optional<std::string> address =
      korrin::platform::inet::RequestAddress(state.secure, state.server, state.port, state.object);
  if (!address) {
    throw CInternetException(ERROR_INTERNET_INVALID_URL, "The server name \"" + state.server + "\" is not valid.");
  }

  korrin::platform::inet::EnsureCurlInitialized();
  EasyHandle handle(curl_easy_init());
  if (!handle) throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "The internet layer could not be started.");
  CURL* curl = handle.get();

  Transfer transfer;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  long timeout = korrin::platform::inet::TimeoutSeconds();
  HeaderList extraHeaders;
  if (state.reload) {
    extraHeaders.reset(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    if (!extraHeaders) throw CInternetException(ERROR_INTERNET_INTERNAL_ERROR, "Out of memory.");
  }

  // libcurl copies string options such as the address and the agent, but keeps bare pointers to
  // the error buffer, the Transfer and the header list. Those must outlive the transfer.
  Check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer));
  Check(curl_easy_setopt(curl, CURLOPT_URL, address->c_str()));
  Check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
  // Sent exactly as built: no merging of "/../" or "/./".
  Check(curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
  // A redirect is an ordinary answer here; the caller finds its target in the raw headers.
  Check(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L));
  Check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_USERAGENT, state.agent.c_str()));
  Check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout));
  // Less than one byte a second for the whole timeout counts as a stall. Total time has no limit,
  // so a large answer that keeps arriving is not cut off.
  Check(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout));
  // The proxy's own answer to CONNECT is not the server's answer.
  Check(curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeaderLine));
  Check(curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer));
  Check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody));
  Check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer));
  if (extraHeaders) Check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, extraHeaders.get()));
  if (state.hasCredentials) {
    // Basic only, so that the credentials go out with this request and no
    // probe for the server's scheme precedes it.
    Check(curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)));
    Check(curl_easy_setopt(curl, CURLOPT_USERNAME, state.user.c_str()));
    Check(curl_easy_setopt(curl, CURLOPT_PASSWORD, state.password.c_str()));
  }

  CURLcode result = curl_easy_perform(curl);
  // Comes before the general check, because a refused piece also makes libcurl report a write
  // error, which would hide the real cause.
  if (transfer.bodyTooLarge) {
    throw CInternetException(ERROR_INTERNET_CONNECTION_ABORTED, "The server's answer is larger than 64 MiB.");
  }
  if (result != CURLE_OK) ThrowTransferFailure(result, errorBuffer);

  long status = 0;
  Check(curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status));
  state.answered = true;
  state.status = static_cast<DWORD>(status);
  state.rawHeaders = std::move(transfer.rawHeaders);
  // Keeps the closing blank line in place even when the transfer ended without one.
  if (!transfer.headersComplete) state.rawHeaders.append("\r\n");
  state.body = std::move(transfer.body);
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const {
  if (!state_->answered) return FALSE;
  status = state_->status;
  return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD level, std::string& value) const {
  if (!state_->answered || level != HTTP_QUERY_RAW_HEADERS_CRLF) return FALSE;
  value = state_->rawHeaders;
  return TRUE;
}

// Copies the next part of the stored body without touching the network. A 1500-byte body read with
// a count of 1024 gives 1024, then 476, then 0.
UINT CHttpFile::Read(void* buffer, UINT count) {
  State& state = *state_;
  if (buffer == nullptr || state.bodyReadOffset >= state.body.size()) return 0;
  std::size_t length = std::min<std::size_t>(count, state.body.size() - state.bodyReadOffset);
  std::memcpy(buffer, state.body.data() + state.bodyReadOffset, length);
  state.bodyReadOffset += length;
  return static_cast<UINT>(length);
}

DWORD CHttpFile::ErrorDlg(HWND, DWORD error, DWORD) {
  // The parent window and the flags are the prompt's business: a GUI host's
  // prompt finds its own window.
  if (error != ERROR_INTERNET_INCORRECT_PASSWORD) return ERROR_CANCELLED;
  State& state = *state_;
  korrin::platform::CredentialsRequest request;
  request.title = korrin::platform::CurrentModuleContext().AppName();
  request.server = state.server;
  request.address = korrin::platform::inet::RequestAddress(state.secure, state.server, state.port, state.object)
                        .value_or(state.server + state.object);

  std::optional<korrin::platform::Credentials> given;
  try {
    given = korrin::platform::PromptForCredentials(request);
  } catch (...) {
    // A prompt that fails gives no credentials; the request then goes out as before.
    given.reset();
  }
  state.ForgetCredentials();
  if (!given) return ERROR_CANCELLED;
  state.user = given->user;
  state.password = given->password;
  state.hasCredentials = true;
  // Freeing a string does not overwrite it, so the prompt's copies are wiped once State has its
  // own.
  WipeText(given->user);
  WipeText(given->password);
  return ERROR_SUCCESS;
}

// Clearing alone would keep the body's memory. Status and headers stay, so the queries still
// answer after this, while Read returns 0.
void CHttpFile::Close() {
  State& state = *state_;
  state.body.clear();
  state.body.shrink_to_fit();
  state.bodyReadOffset = 0;
}
