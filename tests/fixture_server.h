// A local HTTP server for tests that answers as an HTTP proxy: the code under
// test reaches the sites' real host names through the proxy setting, and each
// test scripts the answer to every address it expects to be asked for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korrin::fixture {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct FixtureAnswer {
  int status = 200;
  // Sent as they are; a "Content-Type" here replaces the default "text/html".
  HeaderLines headers;
  std::string body;
  // Above 0: the body goes out chunked, in chunks of this many bytes.
  std::size_t chunkSize = 0;
  // Waited before answering; cut to FixtureServer::kMaxAnswerDelay and cut
  // short when the server stops.
  std::chrono::milliseconds delay{0};
  // Sends only this many bytes of the body (announced whole), then drops the
  // connection.
  std::optional<std::size_t> resetAfterBytes;

  // Builders: designated initializers that leave members out trip
  // -Wmissing-field-initializers.
  static FixtureAnswer Of(int status, std::string body = {});
  FixtureAnswer& WithHeader(std::string name, std::string value);
  FixtureAnswer& InChunksOf(std::size_t bytes);
  FixtureAnswer& AfterDelay(std::chrono::milliseconds wait);
  FixtureAnswer& ResetAfter(std::size_t bytes);
};

struct RecordedRequest {
  std::string method;
  // The request target exactly as sent: for a proxy request the whole address.
  std::string target;
  HeaderLines headers;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
};

class FixtureServer {
 public:
  static constexpr std::chrono::seconds kMaxAnswerDelay{30};

  // Listens on 127.0.0.1 on a free port until destroyed.
  FixtureServer();
  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  std::uint16_t Port() const;
  // "http://127.0.0.1:PORT", the value for http_proxy.
  std::string ProxyAddress() const;

  // The answer to every request for exactly this address (the request target).
  void Script(const std::string& address, FixtureAnswer answer);
  // The first request for the address gets the first answer, and so on; the
  // last answer repeats.
  void ScriptSequence(const std::string& address, std::vector<FixtureAnswer> answers);
  // The answer to any address without a script; by default 404 "no answer scripted".
  void ScriptFallback(FixtureAnswer answer);

  // Every request received so far, in the order of arrival.
  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsFor(const std::string& address) const;

 private:
  struct Implementation;
  std::unique_ptr<Implementation> implementation_;
};

// Points http_proxy at a fixture server for a scope (or, without a port, makes
// every connection direct) and clears the other proxy variables; restores all
// of them on the way out.
class ScopedProxyEnvironment {
 public:
  explicit ScopedProxyEnvironment(const FixtureServer& server);
  explicit ScopedProxyEnvironment(std::optional<std::uint16_t> proxyPort);
  ~ScopedProxyEnvironment();
  ScopedProxyEnvironment(const ScopedProxyEnvironment&) = delete;
  ScopedProxyEnvironment& operator=(const ScopedProxyEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace korrin::fixture
