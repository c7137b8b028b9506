/*
 * Runs sessions, connections and requests against a scripted local server, checking both what the
 * caller gets back and what arrived at the server. Most tests reach it through the proxy setting,
 * so made-up hosts such as shop.test need no name lookup. Get makes one complete request, and
 * FailureOf turns the exception it raises into a value to inspect. The proxy, the timeout and the
 * credentials prompt are process-wide settings, so scoped objects hold them for the length of a
 * test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/inet/internet.h"
#include "platform/system/credentials_prompt.h"
#include "platform/system/module_context.h"
#include "tests/fixture_server.h"

namespace {

using korrin::fixture::FixtureAnswer;
using korrin::fixture::FixtureServer;
using korrin::fixture::ScopedProxyEnvironment;

constexpr DWORD kFetcherFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_AUTO_REDIRECT;

struct Answer {
  DWORD status = 0;
  std::string headers;
  std::string body;
  // Holds what each Read returned, including the final 0.
  std::vector<UINT> readSizes;
};

// Reads the whole body the way the page fetcher does, 1024 bytes at a time.
void ReadBody(CHttpFile& request, Answer& answer) {
  char buffer[1024];
  // The bound ends the loop should Read never return 0. It allows 200000 reads of 1024 bytes, well
  // above the 65536 that a 64 MiB body takes.
  for (int reads = 0; reads < 200000; ++reads) {
    UINT count = request.Read(buffer, sizeof buffer);
    answer.readSizes.push_back(count);
    if (count == 0) break;
    answer.body.append(buffer, count);
  }
}

// Exceptions from SendRequest pass straight through, which FailureOf depends on. A null agent
// leaves the choice of User-Agent to the session.
Answer Get(const std::string& server, INTERNET_PORT port, const std::string& object, const char* agent = nullptr,
           DWORD flags = kFetcherFlags) {
  CInternetSession session(agent);
  auto connection = session.GetHttpConnection(server, port);
  auto request = connection->OpenRequest(HTTP_VERB_GET, object, nullptr, 1, nullptr, nullptr, flags);
  request->SendRequest();
  Answer answer;
  EXPECT_EQ(request->QueryInfoStatusCode(answer.status), TRUE);
  EXPECT_EQ(request->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, answer.headers), TRUE);
  // The body has to be read before Close, which empties it.
  ReadBody(*request, answer);
  request->Close();
  connection->Close();
  session.Close();
  return answer;
}

// The failure a GET raises; fails the test when there is none.
std::optional<CInternetException> FailureOf(const std::string& server, INTERNET_PORT port, const std::string& object,
                                            DWORD flags = kFetcherFlags) {
  try {
    Get(server, port, object, nullptr, flags);
  } catch (const CInternetException& failure) {
    return failure;
  }
  // ADD_FAILURE marks the test as failed but does not end it, so callers still have to test the
  // result before using it.
  ADD_FAILURE() << "no CInternetException for " << server << object;
  return std::nullopt;
}

class ScopedTimeout {
 public:
  // The last argument makes setenv replace a value already set, so a test's own timeout takes over
  // from its fixture's.
  explicit ScopedTimeout(const char* seconds) { setenv("KORRIN_INET_TIMEOUT_SECONDS", seconds, 1); }
  ~ScopedTimeout() { unsetenv("KORRIN_INET_TIMEOUT_SECONDS"); }
};

// Installs a prompt for the scope and puts the earlier one back, so that a test's lambda is not
// called after its captured locals are gone.
class ScopedCredentialsPrompt {
 public:
  explicit ScopedCredentialsPrompt(korrin::platform::CredentialsPrompt prompt)
      : previous_(korrin::platform::SetCredentialsPrompt(std::move(prompt))) {}
  ~ScopedCredentialsPrompt() { korrin::platform::SetCredentialsPrompt(std::move(previous_)); }

 private:
  korrin::platform::CredentialsPrompt previous_;
};

// Requests go to the fixture server through the proxy setting, as the
// plug-ins' requests to the sites do in every test.
class InternetRequestTest : public ::testing::Test {
 protected:
  // The order of these members matters: the proxy setting is made from the running server, and it
  // is undone before the server goes, as members are destroyed in reverse.
  FixtureServer server_;
  ScopedProxyEnvironment proxy_{server_};
  ScopedTimeout timeout_{"2"};
};

TEST_F(InternetRequestTest, GivesStatusRawHeadersAndBodyOfTheAnswer) {
  server_.Script("http://shop.test/missing?id=7",
                 FixtureAnswer::Of(404, "<html>gone</html>").WithHeader("X-Answer", "scripted"));
  Answer answer = Get("shop.test", 80, "/missing?id=7");

  EXPECT_EQ(answer.status, 404u);
  EXPECT_EQ(answer.body, "<html>gone</html>");
  EXPECT_TRUE(answer.headers.starts_with("HTTP/1.1 404 Not Found\r\n")) << answer.headers;
  EXPECT_NE(answer.headers.find("\r\nX-Answer: scripted\r\n"), std::string::npos) << answer.headers;
  // The body "<html>gone</html>" is 6 + 4 + 7 = 17 bytes long.
  EXPECT_NE(answer.headers.find("\r\nContent-Length: 17\r\n"), std::string::npos) << answer.headers;
  // An ASSERT, because cutting two characters off the end below needs a text at least that long.
  ASSERT_TRUE(answer.headers.ends_with("\r\n\r\n")) << answer.headers;
  // Every line ends in CR LF and only the last one is empty.
  std::string withoutEnd = answer.headers.substr(0, answer.headers.size() - 2);
  // Looking one character back is in range, since the text was seen to start with "HTTP/1.1" and
  // so not with a line feed.
  for (std::size_t at = withoutEnd.find('\n'); at != std::string::npos; at = withoutEnd.find('\n', at + 1)) {
    EXPECT_EQ(withoutEnd[at - 1], '\r') << "bare line feed at " << at;
  }
  // With the last CR LF cut off, a remaining doubled one would be an empty line among the headers.
  EXPECT_EQ(withoutEnd.find("\r\n\r\n"), std::string::npos) << answer.headers;
}

TEST_F(InternetRequestTest, RedirectIsNotFollowedAndItsLocationIsInTheHeaders) {
  server_.Script("http://shop.test/old", FixtureAnswer::Of(302).WithHeader("Location", "http://other.test/new?a=1"));
  Answer answer = Get("shop.test", 80, "/old");

  EXPECT_EQ(answer.status, 302u);
  EXPECT_NE(answer.headers.find("\r\nLocation: http://other.test/new?a=1\r\n"), std::string::npos) << answer.headers;
  // A followed redirect would also have gone through the proxy and shown up as a second request.
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(InternetRequestTest, ChunkedBodyIsHandedOutWholeInReadsOfAtMostTheBufferSize) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += static_cast<char>('a' + i % 26);
  server_.Script("http://shop.test/long", FixtureAnswer::Of(200, body).InChunksOf(700));
  Answer answer = Get("shop.test", 80, "/long");

  EXPECT_EQ(answer.body, body);
  // 5000 is 4 * 1024 + 904. The server's 700-byte chunks leave no trace in the read sizes, because
  // the body is complete before the first Read.
  EXPECT_EQ(answer.readSizes, (std::vector<UINT>{1024, 1024, 1024, 1024, 904, 0}));
}

TEST_F(InternetRequestTest, SendsTheSessionsUserAgentAndAsksPastCaches) {
  server_.Script("http://shop.test/", FixtureAnswer::Of(200, "home"));
  Get("shop.test", 80, "/", "korrin_us");
  Get("shop.test", 80, "/");

  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("User-Agent"), "korrin_us");
  // The second session was given no agent and falls back to the application's name.
  EXPECT_EQ(requests[1].Header("User-Agent"), korrin::platform::CurrentModuleContext().AppName());
  EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
  EXPECT_EQ(requests[0].Header("Authorization"), std::nullopt);
}

struct TargetCase {
  const char* server;
  INTERNET_PORT port;
  const char* object;
  const char* target;  // what the proxy is asked for
};

// A proxy gets the full address in the request line of a plain HTTP request, so the recorded
// target shows exactly how server, port and object were joined. Port 80 is left out, while 8080 is
// written.
TEST_F(InternetRequestTest, RequestGoesOutForTheAddressOfServerPortAndObject) {
  const TargetCase cases[] = {
      {"search.ebay.com", 80, "/search/search.dll?GetResult&query=a+b",
       "http://search.ebay.com/search/search.dll?GetResult&query=a+b"},
      {"shop.test", 8080, "/p", "http://shop.test:8080/p"},
      {"shop.test", 80, "", "http://shop.test/"},
      {"shop.test", 80, "?q=1", "http://shop.test/?q=1"},
      // The sites' own escapes and unescaped characters go out as they are.
      {"shop.test", 80, "/s?k=%28a%2cb%29&t=%22x%22&u=a=b&v=\"q\"",
       "http://shop.test/s?k=%28a%2cb%29&t=%22x%22&u=a=b&v=\"q\""},
      {"shop.test", 80, "/a/../b/./c", "http://shop.test/a/../b/./c"},
      {"shop.test", 80, "/s?k=caf\xe9", "http://shop.test/s?k=caf\xe9"},
      // A space or "#" cannot stand in a request line: they travel escaped.
      {"shop.test", 80, "/s?k=two words&c=C#", "http://shop.test/s?k=two%20words&c=C%23"},
  };
  for (const TargetCase& c : cases) {
    server_.Script(c.target, FixtureAnswer::Of(200, "found"));
    Answer answer = Get(c.server, c.port, c.object);
    EXPECT_EQ(answer.body, "found") << c.object;
    // Looking the request up by its exact target catches a changed escape that the body alone
    // might not explain.
    EXPECT_EQ(server_.RequestsFor(c.target).size(), 1u) << c.target;
  }
  // One request per case in total: nothing was retried or sent to another address.
  EXPECT_EQ(server_.Requests().size(), std::size(cases));
}

TEST_F(InternetRequestTest, SecureRequestAsksTheProxyForATunnel) {
  setenv("https_proxy", server_.ProxyAddress().c_str(), 1);  // restored by proxy_
  // The request is expected to fail, since only the attempt to open a tunnel is of interest. What
  // must be right is the CONNECT line, which names host and port instead of a full address.
  auto failure = FailureOf("secure.test", 443, "/login", kFetcherFlags | INTERNET_FLAG_SECURE);
  ASSERT_TRUE(failure);
  EXPECT_STRNE(failure->what(), "");
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "CONNECT");
  EXPECT_EQ(requests[0].target, "secure.test:443");
}

// The script answers 401 first and 200 second, whether or not credentials arrive. A 200 therefore
// proves nothing about them; the tests have to look at the Authorization header.
class CredentialsTest : public InternetRequestTest {
 protected:
  static constexpr const char* kAddress = "http://members.test/private?page=1";

  void SetUp() override {
    server_.ScriptSequence(kAddress,
                           {FixtureAnswer::Of(401, "denied").WithHeader("WWW-Authenticate", "Basic realm=\"m\""),
                            FixtureAnswer::Of(200, "welcome")});
  }

  // Sends, shows the dialog, sends again; returns the dialog's result and the second answer.
  std::pair<DWORD, Answer> SendPromptAndResend() {
    CInternetSession session("korrin_us");
    auto connection = session.GetHttpConnection("members.test", 80);
    auto request =
        connection->OpenRequest(HTTP_VERB_GET, "/private?page=1", nullptr, 1, nullptr, nullptr, kFetcherFlags);
    request->SendRequest();
    DWORD status = 0;
    request->QueryInfoStatusCode(status);
    EXPECT_EQ(status, 401u);
    // ErrorDlg sends nothing itself; it only prepares the request for the next send.
    DWORD dialog = request->ErrorDlg(0, ERROR_INTERNET_INCORRECT_PASSWORD,
                                     FLAGS_ERROR_UI_FLAGS_GENERATE_DATA | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS);
    // Sends again even after a cancelled dialog, so the tests can see what goes out in that case.
    request->SendRequest();
    Answer answer;
    request->QueryInfoStatusCode(answer.status);
    ReadBody(*request, answer);
    return {dialog, answer};
  }
};

TEST_F(CredentialsTest, CredentialsFromThePromptGoOutAsBasicAuthorizationOnTheNextSend) {
  // Declared before the prompt that captures it by reference, so it outlives the lambda.
  std::vector<korrin::platform::CredentialsRequest> asked;
  ScopedCredentialsPrompt prompt([&asked](const korrin::platform::CredentialsRequest& request) {
    asked.push_back(request);
    return std::optional<korrin::platform::Credentials>({"buyer", "s3cret"});
  });
  auto [dialog, answer] = SendPromptAndResend();

  EXPECT_EQ(dialog, ERROR_SUCCESS);
  EXPECT_EQ(answer.status, 200u);
  EXPECT_EQ(answer.body, "welcome");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, korrin::platform::CurrentModuleContext().AppName());
  EXPECT_EQ(asked[0].server, "members.test");
  // The prompt is shown the full address, query included, not just the object passed to
  // OpenRequest.
  EXPECT_EQ(asked[0].address, kAddress);
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);  // no probe before the credentials
  EXPECT_EQ(requests[0].Header("Authorization"), std::nullopt);
  // Basic authorization is user, colon and password in Base64, so this value has to change along
  // with the pair the prompt gives.
  EXPECT_EQ(requests[1].Header("Authorization"), "Basic YnV5ZXI6czNjcmV0");
}

TEST_F(CredentialsTest, PromptThatGivesNoneSendsNone) {
  ScopedCredentialsPrompt prompt(
      [](const korrin::platform::CredentialsRequest&) { return std::optional<korrin::platform::Credentials>(); });
  auto [dialog, answer] = SendPromptAndResend();

  EXPECT_EQ(dialog, ERROR_CANCELLED);
  // The second scripted answer arrives even without credentials; only the missing header below
  // shows that none were sent.
  EXPECT_EQ(answer.body, "welcome");
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Authorization"), std::nullopt);
}

// ErrorDlg catches whatever the prompt throws, so the caller sees the same result as for a user
// who cancels.
TEST_F(CredentialsTest, PromptThatThrowsCountsAsCancelled) {
  ScopedCredentialsPrompt prompt(
      [](const korrin::platform::CredentialsRequest&) -> std::optional<korrin::platform::Credentials> {
        throw std::runtime_error("no terminal");
      });
  auto [dialog, answer] = SendPromptAndResend();
  EXPECT_EQ(dialog, ERROR_CANCELLED);
  EXPECT_EQ(server_.Requests().at(1).Header("Authorization"), std::nullopt);
}

// Covers both ways a body's length is known: 30 of 100 announced bytes, and 2000 bytes of a
// chunked body of 5000. Both have to end in the same error number and not pass as a short answer.
TEST_F(InternetRequestTest, BrokenOffTransferRaisesWithText) {
  server_.Script("http://shop.test/cut", FixtureAnswer::Of(200, std::string(100, 'x')).ResetAfter(30));
  server_.Script("http://shop.test/cut-chunked",
                 FixtureAnswer::Of(200, std::string(5000, 'y')).InChunksOf(1000).ResetAfter(2000));
  for (const char* object : {"/cut", "/cut-chunked"}) {
    auto failure = FailureOf("shop.test", 80, object);
    ASSERT_TRUE(failure) << object;
    EXPECT_EQ(failure->m_dwError, ERROR_INTERNET_CONNECTION_RESET) << failure->what();
    EXPECT_STRNE(failure->what(), "") << object;
  }
}

// The answer is due after 10 seconds and the timeout is 1. The connection itself succeeds, so it
// is the limit on stalled transfers that ends the request, not the one on connecting.
TEST_F(InternetRequestTest, StalledServerTimesOut) {
  ScopedTimeout timeout("1");
  server_.Script("http://shop.test/stall", FixtureAnswer::Of(200, "late").AfterDelay(std::chrono::seconds(10)));
  auto failure = FailureOf("shop.test", 80, "/stall");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->m_dwError, ERROR_INTERNET_TIMEOUT) << failure->what();
}

// CollectBody refuses a piece only when it is larger than the room left, so a body of exactly the
// cap passes and one more byte raises.
TEST_F(InternetRequestTest, BodyUpToTheCapIsReadAndOneByteMoreFails) {
  server_.Script("http://shop.test/at-cap", FixtureAnswer::Of(200, std::string(kMaxResponseBodyBytes, '\0')));
  server_.Script("http://shop.test/over-cap", FixtureAnswer::Of(200, std::string(kMaxResponseBodyBytes + 1, '\0')));

  EXPECT_EQ(Get("shop.test", 80, "/at-cap").body.size(), kMaxResponseBodyBytes);
  auto failure = FailureOf("shop.test", 80, "/over-cap");
  ASSERT_TRUE(failure);
  // The text names the size in words, so it has to change together with kMaxResponseBodyBytes.
  EXPECT_STREQ(failure->what(), "The server's answer is larger than 64 MiB.");
}

// Failures of direct connections, without any proxy in between.
class DirectConnectionTest : public ::testing::Test {
 protected:
  ScopedProxyEnvironment direct_{std::nullopt};
  ScopedTimeout timeout_{"2"};
};

TEST_F(DirectConnectionTest, RefusedConnectionRaisesWithText) {
  INTERNET_PORT closedPort = 0;
  {
    // Starting a server and letting it go yields a port that was free a moment ago and has no
    // listener now.
    FixtureServer gone;
    closedPort = gone.Port();
  }
  auto failure = FailureOf("127.0.0.1", closedPort, "/");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->m_dwError, ERROR_INTERNET_CANNOT_CONNECT) << failure->what();
  // The host appears in libcurl's detailed message but not in its general text for the code, so
  // this shows that the error buffer reached the exception.
  EXPECT_NE(std::string(failure->what()).find("127.0.0.1"), std::string::npos) << failure->what();
}

TEST_F(DirectConnectionTest, UnresolvableHostRaisesWithText) {
  // The top-level domain "invalid" is reserved and never resolves.
  auto failure = FailureOf("nowhere.invalid", 80, "/");
  ASSERT_TRUE(failure);
  EXPECT_NE(std::string(failure->what()).find("nowhere.invalid"), std::string::npos) << failure->what();
}

TEST_F(DirectConnectionTest, ServerNameThatCannotBePartOfAnAddressRaises) {
  // Apart from the empty name and the one with a space, each holds a character that would move the
  // border between user, host, port and path if pasted into an address. They are refused before
  // libcurl is started.
  for (const char* server : {"", "host/path", "user@host", "ho st", "host:81"}) {
    auto failure = FailureOf(server, 80, "/");
    ASSERT_TRUE(failure) << server;
    EXPECT_EQ(failure->m_dwError, ERROR_INTERNET_INVALID_URL) << server;
  }
}

// The size counts the terminating null: 10 characters hold the 9 of "Operation" and the null.
TEST(InternetExceptionTest, ErrorMessageIsCutToTheBuffer) {
  CInternetException failure(ERROR_INTERNET_TIMEOUT, "Operation timed out");
  char buffer[10];
  // The filler makes a missing terminator show up in the comparison.
  std::memset(buffer, 'z', sizeof buffer);
  ASSERT_EQ(failure.GetErrorMessage(buffer, 10), TRUE);
  EXPECT_STREQ(buffer, "Operation");
  char large[1024];
  ASSERT_EQ(failure.GetErrorMessage(large, sizeof large), TRUE);
  EXPECT_STREQ(large, "Operation timed out");
  // With a size of 0 there is no room even for the terminator, so the call reports failure.
  EXPECT_EQ(failure.GetErrorMessage(buffer, 0), FALSE);
}

// Needs no server, as opening a connection and a request sends nothing. The odd starting values 99
// and "unchanged" show that a query returning FALSE leaves its output alone.
TEST(HttpFileTest, NothingToQueryOrReadBeforeTheRequestIsSent) {
  CInternetSession session("korrin_us");
  auto connection = session.GetHttpConnection("shop.test", 80);
  auto request = connection->OpenRequest(HTTP_VERB_GET, "/", nullptr, 1, nullptr, nullptr, kFetcherFlags);
  DWORD status = 99;
  std::string headers = "unchanged";
  char buffer[16];
  EXPECT_EQ(request->QueryInfoStatusCode(status), FALSE);
  EXPECT_EQ(request->QueryInfo(HTTP_QUERY_RAW_HEADERS_CRLF, headers), FALSE);
  EXPECT_EQ(request->Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(status, 99u);
  EXPECT_EQ(headers, "unchanged");
}

}  // namespace
