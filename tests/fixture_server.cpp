#include "tests/fixture_server.h"

#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace korrin::fixture {
namespace {

using AnswerPointer = std::shared_ptr<const FixtureAnswer>;

// Upper bound for one write of a body sent with a declared length; httplib asks again with the
// next offset.
constexpr std::size_t kWritePieceBytes = 64 * 1024;

// Folds ASCII letters only, whatever the locale. Given both ends, std::equal returns false for
// different lengths instead of reading past the shorter text.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

AnswerPointer NoAnswerScripted() {
  return std::make_shared<const FixtureAnswer>(
      FixtureAnswer::Of(404, "no answer scripted").WithHeader("Content-Type", "text/plain"));
}

// httplib files the socket's addresses among the request headers; the client
// never sent them.
bool IsConnectionDetail(std::string_view name) {
  return name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT";
}

// The list of answers must not be empty, because Record takes its size minus one; ScriptSequence
// refuses an empty one.
struct Sequence {
  std::vector<AnswerPointer> answers;
  std::size_t served = 0;
};

void FillResponse(const AnswerPointer& answer, httplib::Response& response) {
  response.status = answer->status;
  std::string contentType = "text/html";
  for (const auto& [name, value] : answer->headers) {
    // Content-Type is passed to httplib as an argument of the body setters, so it is kept out of
    // the header list. The last one given wins, and text/html stands when there is none.
    if (EqualsNoCase(name, "Content-Type")) {
      contentType = value;
    } else {
      response.set_header(name, value);
    }
  }
  const std::size_t bodySize = answer->body.size();
  // With a body of 1000 bytes, a reset after 300 sends 300; a reset after 5000 sends all 1000 and
  // then drops the connection.
  const std::size_t sentBytes = std::min(bodySize, answer->resetAfterBytes.value_or(bodySize));
  const bool reset = answer->resetAfterBytes.has_value();

  if (answer->chunkSize > 0) {
    const std::size_t chunkSize = answer->chunkSize;
    response.set_chunked_content_provider(
        contentType, [answer, chunkSize, sentBytes, reset](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= sentBytes) {
            if (reset) return false;  // drops the connection
            // Ends the chunked body properly; the reset branch above leaves the client without
            // that end mark.
            sink.done();
            return true;
          }
          std::size_t length = std::min(chunkSize, sentBytes - offset);
          return sink.write(answer->body.data() + offset, length);
        });
  } else if (bodySize > 0 || reset) {
    // The full body size is declared even when a reset cuts the body short, so the client can tell
    // that bytes are missing.
    response.set_content_provider(bodySize, contentType,
                                  [answer, sentBytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    if (offset >= sentBytes) return false;  // drops the connection
                                    std::size_t piece = std::min({length, sentBytes - offset, kWritePieceBytes});
                                    return sink.write(answer->body.data() + offset, piece);
                                  });
  } else {
    response.set_content("", contentType);
  }
}

}  // namespace

FixtureAnswer FixtureAnswer::Of(int status, std::string body) {
  FixtureAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

// Appends without replacing, so a name given twice stays in the list twice.
FixtureAnswer& FixtureAnswer::WithHeader(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

FixtureAnswer& FixtureAnswer::InChunksOf(std::size_t bytes) {
  chunkSize = bytes;
  return *this;
}

FixtureAnswer& FixtureAnswer::AfterDelay(std::chrono::milliseconds wait) {
  delay = wait;
  return *this;
}

FixtureAnswer& FixtureAnswer::ResetAfter(std::size_t bytes) {
  resetAfterBytes = bytes;
  return *this;
}

// Returns the first match; an absent header gives nullopt, which differs from a header with an
// empty value.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

struct FixtureServer::Implementation {
  httplib::Server server;
  std::thread listener;
  std::atomic<bool> listenerDone{false};
  int port = -1;

  // Guards isStopping, scripts, fallback and requests, which the handler threads share with the
  // test's thread.
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool isStopping = false;
  std::map<std::string, Sequence> scripts;
  AnswerPointer fallback = NoAnswerScripted();
  std::vector<RecordedRequest> requests;

  AnswerPointer Record(const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.target = request.target;
    for (const auto& header : request.headers) {
      if (!IsConnectionDetail(header.first)) recorded.headers.emplace_back(header.first, header.second);
    }

    // One lock covers recording and choosing, so concurrent requests take successive answers of a
    // sequence. The key is the whole request target, compared exactly.
    std::lock_guard lock(mutex);
    requests.push_back(std::move(recorded));
    auto script = scripts.find(request.target);
    if (script == scripts.end()) return fallback;
    Sequence& sequence = script->second;
    // The last answer repeats: with two answers, requests get index 0, 1, 1 and so on.
    std::size_t index = std::min(sequence.served, sequence.answers.size() - 1);
    ++sequence.served;
    return sequence.answers[index];
  }

  void WaitBeforeAnswering(std::chrono::milliseconds delay) {
    if (delay <= std::chrono::milliseconds::zero()) return;
    std::unique_lock lock(mutex);
    // Waiting releases the mutex, so other requests are still recorded and answered. The
    // destructor ends the wait early through isStopping, and kMaxAnswerDelay caps it.
    stopping.wait_for(lock, std::min<std::chrono::milliseconds>(delay, kMaxAnswerDelay), [this] { return isStopping; });
  }

  // Every request, whatever its method and target form, is answered here:
  // routing by path would see only part of an absolute-form target.
  httplib::Server::HandlerResponse Answer(const httplib::Request& request, httplib::Response& response) {
    // Recorded before the delay, so a test can see the request while its answer is still held
    // back.
    AnswerPointer answer = Record(request);
    WaitBeforeAnswering(answer->delay);
    FillResponse(answer, response);
    return httplib::Server::HandlerResponse::Handled;
  }
};

FixtureServer::FixtureServer() : implementation_(std::make_unique<Implementation>()) {
  Implementation& self = *implementation_;
  self.server.set_pre_routing_handler(
      [&self](const httplib::Request& request, httplib::Response& response) { return self.Answer(request, response); });
  // Idle keep-alive connections hold a worker, and so the stop, this long at most.
  self.server.set_keep_alive_timeout(1);
  // Binding happens before the thread starts, so the port is known when the constructor returns,
  // and a failure can throw while there is no thread to join.
  self.port = self.server.bind_to_any_port("127.0.0.1");
  if (self.port <= 0) throw std::runtime_error("The fixture server found no free port on 127.0.0.1.");
  self.listener = std::thread([&self] {
    self.server.listen_after_bind();
    // Set when listening ends for whatever reason, so neither the wait below nor the destructor's
    // loop runs its full length for a listener that has already returned.
    self.listenerDone = true;
  });
  // stop() does nothing until the accept loop runs, so wait for it (bounded).
  for (int attempt = 0; attempt < 10000 && !self.server.is_running() && !self.listenerDone; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FixtureServer::~FixtureServer() {
  Implementation& self = *implementation_;
  {
    // Changing the flag under the mutex keeps a handler from testing it, missing the notification
    // and then sleeping out its delay.
    std::lock_guard lock(self.mutex);
    self.isStopping = true;
  }
  self.stopping.notify_all();
  // Repeats the stop until the listener has returned, up to 2000 times at 5 ms, about 10 seconds.
  for (int attempt = 0; attempt < 2000 && !self.listenerDone; ++attempt) {
    self.server.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The thread uses the Implementation, so it must end before that object is destroyed.
  self.listener.join();
}

std::uint16_t FixtureServer::Port() const { return static_cast<std::uint16_t>(implementation_->port); }

std::string FixtureServer::ProxyAddress() const { return "http://127.0.0.1:" + std::to_string(Port()); }

// A sequence of one: since the last answer repeats, each request for the address gets it.
void FixtureServer::Script(const std::string& address, FixtureAnswer answer) {
  std::vector<FixtureAnswer> answers;
  answers.push_back(std::move(answer));
  ScriptSequence(address, std::move(answers));
}

void FixtureServer::ScriptSequence(const std::string& address, std::vector<FixtureAnswer> answers) {
  if (answers.empty()) throw std::invalid_argument("A scripted sequence needs at least one answer.");
  Sequence sequence;
  for (auto& answer : answers) sequence.answers.push_back(std::make_shared<const FixtureAnswer>(std::move(answer)));
  std::lock_guard lock(implementation_->mutex);
  // Replaces an earlier script for the address and starts its count at zero again.
  implementation_->scripts[address] = std::move(sequence);
}

void FixtureServer::ScriptFallback(FixtureAnswer answer) {
  auto pointer = std::make_shared<const FixtureAnswer>(std::move(answer));
  std::lock_guard lock(implementation_->mutex);
  implementation_->fallback = std::move(pointer);
}

std::vector<RecordedRequest> FixtureServer::Requests() const {
  std::lock_guard lock(implementation_->mutex);
  return implementation_->requests;
}

std::vector<RecordedRequest> FixtureServer::RequestsFor(const std::string& address) const {
  std::vector<RecordedRequest> matching;
  // Requests returns a copy, so moving entries out of it leaves the server's own record whole.
  for (auto& request : Requests()) {
    if (request.target == address) matching.push_back(std::move(request));
  }
  return matching;
}

namespace {
// libcurl reads the lower-case names (and upper-case ones except HTTP_PROXY).
constexpr const char* kClearedProxyVariables[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                                  "no_proxy",    "NO_PROXY",    "HTTP_PROXY"};
}  // namespace

ScopedProxyEnvironment::ScopedProxyEnvironment(const FixtureServer& server)
    : ScopedProxyEnvironment(std::optional<std::uint16_t>(server.Port())) {}

ScopedProxyEnvironment::ScopedProxyEnvironment(std::optional<std::uint16_t> proxyPort) {
  auto save = [this](const char* name) {
    const char* value = getenv(name);
    // Copies the value, because the pointer from getenv may not survive the setenv and unsetenv
    // calls below. An unset variable is stored as nullopt, so it can be told from an empty one.
    saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  };
  save("http_proxy");
  for (const char* name : kClearedProxyVariables) save(name);

  if (proxyPort) {
    // The variables belong to the whole process, so no other thread should read or change the
    // environment meanwhile.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(*proxyPort)).c_str(), 1);
  } else {
    unsetenv("http_proxy");
  }
  // A leftover no_proxy could exempt a host from the proxy, and its request would then bypass the
  // fixture server.
  for (const char* name : kClearedProxyVariables) unsetenv(name);
}

ScopedProxyEnvironment::~ScopedProxyEnvironment() {
  for (const auto& [name, value] : saved_) {
    // Variables that were unset before are removed again, not set to an empty text.
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

}  // namespace korrin::fixture
