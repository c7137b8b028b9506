/*
 * Drives FixtureServer and ScopedProxyEnvironment through real loopback sockets with a small
 * hand-written client, so the assertions see an answer's raw bytes, chunk framing included. A test
 * scripts answers, sends requests through ProxyGet or Exchange, then checks the returned text or
 * the server's record of requests. Requests ask for Connection: close because Exchange reads until
 * the connection ends and does not look at any announced length. The environment test changes
 * process-wide variables, so it sets its own starting values first.
 */
#include "tests/fixture_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace korrin::fixture {
namespace {

// Sends one request as written and returns everything the server sends back
// until it closes the connection.
std::string Exchange(std::uint16_t port, const std::string& request) {
  // No socket, a failed connect and a short send all give the same empty string as a server that
  // closes without answering.
  int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
  if (socketHandle < 0) return {};
  // Bounds each recv call, not the whole exchange; a timeout ends the loop with whatever had
  // arrived.
  timeval receiveTimeout{10, 0};
  setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &receiveTimeout, sizeof receiveTimeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(socketHandle, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    for (;;) {
      ssize_t received = recv(socketHandle, buffer, sizeof buffer, 0);
      // Zero is an orderly close, a negative value an error or timeout. Both keep the bytes read
      // so far, so a dropped connection still yields its partial answer.
      if (received <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(received));
    }
  }
  close(socketHandle);
  return answer;
}

// The whole address goes in the request line, as a client writes it to a proxy; the Host header is
// fixed and need not match it. Each line in extraHeaders must end with its own CRLF.
std::string ProxyGet(const FixtureServer& server, const std::string& address, const std::string& extraHeaders = "") {
  return Exchange(server.Port(), "GET " + address + " HTTP/1.1\r\nHost: fixture.test\r\n" + extraHeaders +
                                     "Connection: close\r\n\r\n");
}

// Cuts at the first blank line and decodes nothing, so a chunked body keeps its size lines. An
// answer without a blank line reads as an empty body.
std::string BodyOf(const std::string& answer) {
  std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

TEST(FixtureServerTest, AnswersTheScriptedAddressExactlyAndRecordsTheRequest) {
  FixtureServer server;
  const std::string address = "http://search.ebay.com/search/search.dll?GetResult&x=1";
  server.Script(address, FixtureAnswer::Of(302, "moved").WithHeader("Location", "http://other.test/next?a=b"));

  std::string answer = ProxyGet(server, address, "User-Agent: korrin_us\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 302 ")) << answer;
  EXPECT_NE(answer.find("\r\nLocation: http://other.test/next?a=b\r\n"), std::string::npos) << answer;
  EXPECT_EQ(BodyOf(answer), "moved");

  auto requests = server.Requests();
  // Stops the test here, since the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, address);
  // Sent as User-Agent and looked up in lower case, which puts the case-blind comparison to use.
  EXPECT_EQ(requests[0].Header("user-agent"), "korrin_us");
  EXPECT_EQ(requests[0].Header("Authorization"), std::nullopt);
  EXPECT_EQ(requests[0].Header("REMOTE_ADDR"), std::nullopt);  // not sent by the client
}

TEST(FixtureServerTest, AddressesDifferingInAnyCharacterGetTheFallback) {
  FixtureServer server;
  server.Script("http://site.test/page?a=1", FixtureAnswer::Of(200, "scripted"));
  // One difference each: query value, no query, host case, explicit port. The target is matched as
  // plain text, so even addresses that name the same host count as different.
  for (const char* other : {"http://site.test/page?a=2", "http://site.test/page", "http://SITE.test/page?a=1",
                            "http://site.test:8080/page?a=1"}) {
    std::string answer = ProxyGet(server, other);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404 ")) << other;
    EXPECT_EQ(BodyOf(answer), "no answer scripted") << other;
  }
  server.ScriptFallback(FixtureAnswer::Of(500, "fallback"));
  std::string answer = ProxyGet(server, "http://anything.test/");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 500 ")) << answer;
  EXPECT_EQ(BodyOf(answer), "fallback");
  // Requests answered by the fallback are recorded like scripted ones.
  EXPECT_EQ(server.RequestsFor("http://site.test/page?a=2").size(), 1u);
}

TEST(FixtureServerTest, SequenceAnswersInTurnAndRepeatsTheLast) {
  FixtureServer server;
  const std::string address = "http://site.test/turns";
  server.ScriptSequence(
      address, {FixtureAnswer::Of(401, "first"), FixtureAnswer::Of(200, "second"), FixtureAnswer::Of(200, "last")});
  // Four requests meet three answers, so the fourth gets the last one again.
  const char* expected[] = {"first", "second", "last", "last"};
  for (const char* body : expected) EXPECT_EQ(BodyOf(ProxyGet(server, address)), body);
}

TEST(FixtureServerTest, ChunkedAnswerComesInChunksOfTheScriptedSize) {
  FixtureServer server;
  server.Script("http://site.test/chunked",
                FixtureAnswer::Of(200, std::string(10, 'a') + std::string(10, 'b') + "cc").InChunksOf(10));
  std::string answer = ProxyGet(server, "http://site.test/chunked");
  EXPECT_NE(answer.find("Transfer-Encoding: chunked\r\n"), std::string::npos) << answer;
  // The 22-byte body splits into 10, 10 and 2 bytes. Chunk sizes are hexadecimal, hence "a" for
  // 10, and the zero-size chunk marks the end.
  EXPECT_EQ(BodyOf(answer), "a\r\naaaaaaaaaa\r\na\r\nbbbbbbbbbb\r\n2\r\ncc\r\n0\r\n\r\n");
}

TEST(FixtureServerTest, ResetSendsPartOfTheAnnouncedBodyThenCloses) {
  FixtureServer server;
  server.Script("http://site.test/reset", FixtureAnswer::Of(200, std::string(100, 'x')).ResetAfter(30));
  // The limit counts body bytes, not framing: 40 bytes are two whole chunks of 20.
  server.Script("http://site.test/reset-chunked",
                FixtureAnswer::Of(200, std::string(100, 'y')).InChunksOf(20).ResetAfter(40));

  std::string answer = ProxyGet(server, "http://site.test/reset");
  EXPECT_NE(answer.find("Content-Length: 100\r\n"), std::string::npos) << answer;
  EXPECT_EQ(BodyOf(answer), std::string(30, 'x'));

  std::string chunked = ProxyGet(server, "http://site.test/reset-chunked");
  std::string twenty(20, 'y');
  // Hexadecimal 14 is 20. No zero-size chunk follows, which is how a client can tell that the body
  // was cut.
  EXPECT_EQ(BodyOf(chunked), "14\r\n" + twenty + "\r\n14\r\n" + twenty + "\r\n");
}

TEST(FixtureServerTest, ContentTypeHeaderReplacesTheDefault) {
  FixtureServer server;
  server.Script("http://site.test/plain",
                FixtureAnswer::Of(200, "p").WithHeader("Content-Type", "text/plain; charset=x"));
  server.Script("http://site.test/html", FixtureAnswer::Of(200, "h"));
  EXPECT_NE(ProxyGet(server, "http://site.test/plain").find("Content-Type: text/plain; charset=x\r\n"),
            std::string::npos);
  EXPECT_NE(ProxyGet(server, "http://site.test/html").find("Content-Type: text/html\r\n"), std::string::npos);
}

TEST(FixtureServerTest, StoppingCutsAPendingDelayShort) {
  std::string answer;
  // Declared outside the block with the answer, so both outlive the server, whose destructor runs
  // while the client is still waiting.
  std::thread client;
  {
    FixtureServer server;
    server.Script("http://site.test/slow", FixtureAnswer::Of(200, "late").AfterDelay(FixtureServer::kMaxAnswerDelay));
    // The port is copied because the server is destroyed while this thread runs; the answer is
    // shared by reference and may be read only after the join.
    client = std::thread([&answer, port = server.Port()] {
      answer = Exchange(port, "GET http://site.test/slow HTTP/1.1\r\nHost: site.test\r\nConnection: close\r\n\r\n");
    });
    // Bounded wait until the request has arrived, so that the stop meets it waiting.
    for (int attempt = 0; attempt < 5000 && server.Requests().empty(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.Requests().size(), 1u);
  }
  client.join();
  // The stop may come before or after the status line went out; either way the
  // client is let go instead of waiting out the delay.
  EXPECT_TRUE(answer.empty() || answer.starts_with("HTTP/1.1 200 ")) << answer;
}

TEST(ScopedProxyEnvironmentTest, PointsAtTheServerAndRestoresEveryVariable) {
  setenv("http_proxy", "http://old.proxy:3128", 1);
  setenv("no_proxy", "localhost", 1);
  // Two variables set and one absent, so restoring has to cover both cases.
  unsetenv("https_proxy");
  {
    FixtureServer server;
    ScopedProxyEnvironment proxy(server);
    EXPECT_EQ(std::string(getenv("http_proxy")), server.ProxyAddress());
    EXPECT_EQ(getenv("no_proxy"), nullptr);
    // Set inside the scope so that restoring must remove a variable that was absent before, not
    // merely leave it alone.
    setenv("https_proxy", "http://set.inside:1", 1);
  }
  EXPECT_EQ(std::string(getenv("http_proxy")), "http://old.proxy:3128");
  EXPECT_EQ(std::string(getenv("no_proxy")), "localhost");
  EXPECT_EQ(getenv("https_proxy"), nullptr);
  {
    ScopedProxyEnvironment direct(std::nullopt);
    EXPECT_EQ(getenv("http_proxy"), nullptr);
  }
  EXPECT_EQ(std::string(getenv("http_proxy")), "http://old.proxy:3128");
  unsetenv("http_proxy");
  unsetenv("no_proxy");
}

}  // namespace
}  // namespace korrin::fixture
