// The demo site over real sockets on 127.0.0.1, spoken to the way the plug-ins'
// HTTP layer speaks to a proxy.
#include "demo/demo_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "demo/demo_site.h"

// POSIX leaves this declaration to the program; the spawned demo site is given the test's own
// environment through it.
extern char** environ;

namespace korrin::demo {
namespace {

// Whether an answer holds its whole head and as much body as it announces.
bool IsComplete(const std::string& answer) {
  const auto headEnd = answer.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  const auto length = answer.find("Content-Length: ");
  // 16 is the length of "Content-Length: ". A missing header gives npos, which is never below
  // headEnd, so the body then counts as empty. With "HTTP/1.1 200 OK", "Content-Length: 2" and the
  // body "30", headEnd is 34 and the answer is complete at 34 + 4 + 2 = 40 characters.
  const std::size_t bodyLength = length < headEnd ? std::stoul(answer.substr(length + 16)) : 0;
  return answer.size() >= headEnd + 4 + bodyLength;
}

// Sends one request as written and reads one answer; the server may keep the
// connection open after it, so reading stops once the answer is complete.
std::string Exchange(int port, const std::string& request) {
  const int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
  if (socketHandle < 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // A send that takes only part of the request counts as failed. MSG_NOSIGNAL makes a write to a
  // closed connection return an error, where SIGPIPE would end the whole test program.
  if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      send(socketHandle, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char buffer[4096];
    while (!IsComplete(answer)) {
      const ssize_t got = recv(socketHandle, buffer, sizeof buffer, 0);
      // 0 means the server closed the connection and a negative value an error; either way the
      // caller gets what has arrived so far, which may be nothing.
      if (got <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(socketHandle);
  return answer;
}

std::string ProxyGet(int port, const std::string& address) {
  return Exchange(port, "GET " + address + " HTTP/1.1\r\nHost: " + address.substr(7, address.find('/', 7) - 7) +
                            "\r\nProxy-Connection: Keep-Alive\r\nConnection: close\r\n\r\n");
}

// Empty for an answer without a complete head as well as for one without a body.
std::string Body(const std::string& answer) {
  const auto end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string{} : answer.substr(end + 4);
}

class DemoServerOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 takes any free port, so test programs running side by side do not get in each other's
    // way.
    const auto bound = server_.Start(0);
    ASSERT_TRUE(bound);
    port_ = *bound;
  }
  void TearDown() override { server_.Stop(); }

  // server_ keeps a reference to site_, so site_ comes first: members are built in this order and
  // destroyed in reverse.
  DemoSite site_{9, 0};
  DemoServer server_{site_};
  int port_ = 0;
};

TEST_F(DemoServerOnLoopback, AnswersProxyRequestsForEverySiteHost) {
  const struct {
    const char* address;
    const char* anchor;
  } cases[] = {
      {"http://search.ebay.com/search/"
       "search.dll?GetResult&satitle=ipod&sorecordsperpage=100&sorecordstoskip=0",
       "items found for <b>ipod</b>"},
      {"http://search.ebay.co.uk/search/search.dll?GetResult&salistedinsite=3&sorecordstoskip=0", "Item Title"},
      {"http://search.ebay.com.au/search/items/search_adv.html", "<select name=\"located_in\">"},
      {"http://search.auctions.yahoo.com/search/auc?sb=desc&desc=canon&apg=1&dist=25", "Found <b>"},
      {"http://search.auctions.yahoo.com/show/searchoptions", "<select name=\"auccat\">"},
  };
  // The status alone would not tell a results page from a search form, so a piece of the expected
  // page is looked for as well.
  for (const auto& requestCase : cases) {
    SCOPED_TRACE(requestCase.address);
    const std::string answer = ProxyGet(port_, requestCase.address);
    // rfind from position 0 can match only at the very start, which makes it a test for a prefix.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 80);
    EXPECT_NE(Body(answer).find(requestCase.anchor), std::string::npos);
  }
  EXPECT_EQ(ProxyGet(port_, "http://www.example.com/").rfind("HTTP/1.1 404", 0), 0u);
}

TEST_F(DemoServerOnLoopback, MovesTheClockOnPostsWithAndWithoutABody) {
  // Without a Content-Length this request is answered by the server's pre-routing handler, while
  // the next one states a length of 0 and takes the normal route. The clock starts at 0, so the
  // answers are 30 and then 30 + 15 = 45.
  const std::string bare =
      Exchange(port_, "POST /clock/advance?minutes=30 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(bare.rfind("HTTP/1.1 200", 0), 0u) << bare;
  EXPECT_EQ(Body(bare), "30");
  const std::string proxied = Exchange(port_,
                                       "POST http://korrin-demo-site/clock/advance?minutes=15 HTTP/1.1\r\nHost: "
                                       "korrin-demo-site\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(Body(proxied), "45");
  // Read from the site object itself, which shows that the server works on the caller's site and
  // not on a copy.
  EXPECT_EQ(site_.Clock().Minutes(), 45);
  EXPECT_EQ(Body(ProxyGet(port_, "http://korrin-demo-site/clock")), "45");
}

TEST_F(DemoServerOnLoopback, SurvivesMalformedAndOversizedRequests) {
  // The request holds a zero byte, so it is turned into a string with an explicit size; as a plain
  // C string it would end after "GET /". The 1 taken off the size is the literal's own terminator.
  static constexpr char kBinaryRequest[] = "GET /\0\x01\xff HTTP/1.1\r\n\r\n";
  const std::string requests[] = {
      "\r\n\r\n",
      "GARBAGE\r\n\r\n",
      "GET\r\n\r\n",
      "GET http://search.ebay.com/ HTTP/9.9 extra\r\n\r\n",
      "GET http://search.ebay.com/search/search.dll?GetResult&satitle=" + std::string(20000, 'a') +
          " HTTP/1.1\r\nConnection: close\r\n\r\n",
      "GET /x HTTP/1.1\r\nHost: " + std::string(20000, 'h') + "\r\nConnection: close\r\n\r\n",
      std::string(kBinaryRequest, sizeof kBinaryRequest - 1),
  };
  for (const std::string& request : requests) {
    const std::string answer = Exchange(port_, request);

    // Closing the connection without a word is as good as an error answer here; only a 200 fails.
    if (!answer.empty()) {
      EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << request.substr(0, 60);
    }
  }
  // An ordinary request at the end shows that the server still serves after all of the above.
  EXPECT_EQ(ProxyGet(port_, "http://search.auctions.yahoo.com/show/searchoptions").rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(DemoServerOnLoopback, ASecondServerCannotTakeTheSamePortAndStopIsRepeatable) {
  DemoServer second(site_);
  EXPECT_FALSE(second.Start(port_));
  // This server never got a listener thread, so Stop has nothing to join and returns at once.
  second.Stop();
  server_.Stop();
  server_.Stop();
}

TEST(DemoSiteProgram, PrintsItsPortServesAndStopsCleanlyOnSigterm) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  // posix_spawn takes its arguments as pointers to non-const char, hence arrays and not string
  // literals.
  char program[] = KORRIN_DEMO_SITE_EXECUTABLE;
  char seedOption[] = "--seed";
  char seed[] = "3";
  char advanceOption[] = "--advance";
  char advance[] = "10";
  char* arguments[] = {program, seedOption, seed, advanceOption, advance, nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program, &actions, nullptr, arguments, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end of the pipe, a child that exits without printing would
  // leave fgets waiting for ever; closed, it yields end of file.
  close(output[1]);

  FILE* childOutput = fdopen(output[0], "r");
  ASSERT_NE(childOutput, nullptr);
  char line[128] = {};
  const bool gotLine = std::fgets(line, sizeof line, childOutput) != nullptr;
  int port = 0;
  // The outcome is only noted here and checked after waitpid, so a wrong line does not end the
  // test with the child still running.
  const bool parsed = gotLine && std::sscanf(line, "korrin-demo-site listening on 127.0.0.1:%d\n", &port) == 1;
  if (parsed) {
    EXPECT_EQ(Body(ProxyGet(port, "http://korrin-demo-site/clock")), "10");
  }

  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::fclose(childOutput);
  EXPECT_TRUE(parsed) << line;
  EXPECT_GT(port, 0);
  // WIFEXITED is false for a process killed by the signal itself, so the program has to catch
  // SIGTERM and return 0 of its own accord.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace korrin::demo
