/*
 * Runs FetchPage against scripted answers and checks three things: the text returned, the requests
 * that reached the fixture, and the messages shown to the user. Answers are keyed by full address,
 * because the fetcher reaches the fixture as its proxy; invented host names therefore need no name
 * lookup. Request counts matter as much as the text, since they show whether a redirect was
 * followed, a login repeated or a loop cut off.
 */
#include <gtest/gtest.h>

#include "engine/engine_test_support.h"
#include "platform/system/credentials_prompt.h"

namespace {

using korrin::fixture::FixtureAnswer;
using Texts = std::vector<std::string>;

class FetchPageTest : public EngineTest {
 protected:
  // The body "moved" differs from the final pages, so a test that compares text also notices when
  // a redirect's own body is returned.
  static FixtureAnswer Redirect(int status, const std::string& location) {
    FixtureAnswer answer = Page("moved");
    answer.status = status;
    answer.headers = {{"Location", location}};
    return answer;
  }
  TestSite site_;
};

TEST_F(FetchPageTest, FollowsARedirectToAnotherHostWithItsQuery) {
  server_.Script("http://a.test/start", Redirect(302, "http://b.test/path?q=1&r=2"));
  server_.Script("http://b.test/path?q=1&r=2", Page("final page"));
  EXPECT_EQ(site_.FetchPage("http://a.test/start"), "final page");
  EXPECT_EQ(RequestedTargets(), (Texts{"http://a.test/start", "http://b.test/path?q=1&r=2"}));
  EXPECT_TRUE(messages_.Messages().empty());
}

// The last hop changes the port, which works because FetchPage splits the address and opens a new
// connection on each pass.
TEST_F(FetchPageTest, FollowsAChainOfRedirects) {
  server_.Script("http://a.test/1", Redirect(301, "http://a.test/2"));
  server_.Script("http://a.test/2", Redirect(302, "http://a.test:8080/3"));
  server_.Script("http://a.test:8080/3", Page("third"));
  EXPECT_EQ(site_.FetchPage("http://a.test/1"), "third");
  EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(FetchPageTest, ResolvesARelativeLocationAgainstTheAddressRequested) {
  server_.Script("http://a.test/dir/page", Redirect(303, "/other?x=1"));
  server_.Script("http://a.test/other?x=1", Page("resolved"));
  EXPECT_EQ(site_.FetchPage("http://a.test/dir/page"), "resolved");
}

struct FinalAnswerCase {
  int status;
  bool withLocation;
};

class FinalAnswerTest : public FetchPageTest, public ::testing::WithParamInterface<FinalAnswerCase> {};

// The Location host has no scripted answer; the count of one request proves that it was not
// contacted.
TEST_P(FinalAnswerTest, ReturnsTheBodyOfAnAnswerThatIsNotFollowed) {
  FixtureAnswer answer = Page("body of " + std::to_string(GetParam().status), GetParam().status);
  if (GetParam().withLocation) answer.headers = {{"Location", "http://elsewhere.test/"}};
  server_.Script("http://a.test/", answer);
  EXPECT_EQ(site_.FetchPage("http://a.test/"), "body of " + std::to_string(GetParam().status));
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_TRUE(messages_.Messages().empty());
}

// FetchPage follows 301 to 303, so 307 and 308 end the loop even with a Location.
INSTANTIATE_TEST_SUITE_P(Statuses, FinalAnswerTest,
                         ::testing::Values(FinalAnswerCase{307, true}, FinalAnswerCase{308, true},
                                           FinalAnswerCase{404, false}, FinalAnswerCase{500, false},
                                           // a redirect without a location is the final answer
                                           FinalAnswerCase{302, false}));

// The scripted answer stays 401 after the login. FetchPage checks for 401 once per hop, so the
// second 401 is not a redirect, leaves the loop and its body becomes the page.
TEST_F(FetchPageTest, OffersTheCredentialsPromptOnceAndSendsThemAgain) {
  int prompts = 0;
  auto previous = korrin::platform::SetCredentialsPrompt([&](const korrin::platform::CredentialsRequest&) {
    ++prompts;
    return std::optional<korrin::platform::Credentials>({"user", "secret"});
  });
  server_.Script("http://a.test/private", Page("still locked", 401));
  EXPECT_EQ(site_.FetchPage("http://a.test/private"), "still locked");
  // The handler refers to the local counter, so it must be replaced before the test returns.
  korrin::platform::SetCredentialsPrompt(previous);

  EXPECT_EQ(prompts, 1);
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].Header("Authorization"));
  EXPECT_EQ(requests[1].Header("Authorization"), "Basic dXNlcjpzZWNyZXQ=");
}

TEST_F(FetchPageTest, AnUnreachableHostGivesOneMessageAndEmptyText) {
  korrin::fixture::ScopedProxyEnvironment direct(std::nullopt);
  EXPECT_EQ(site_.FetchPage("http://127.0.0.1:1/"), "");
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].type, MB_ICONERROR);
  EXPECT_FALSE(messages_.Texts()[0].empty());
}

// With a 1024-byte read buffer, part of the 3000 bytes may already be in the page when the reset
// throws; the catch block clears it, so callers do not get half a page.
TEST_F(FetchPageTest, ABrokenTransferEmptiesWhatWasRead) {
  FixtureAnswer broken = Page(std::string(5000, 'b'));
  broken.resetAfterBytes = 3000;
  server_.Script("http://a.test/", broken);
  EXPECT_EQ(site_.FetchPage("http://a.test/"), "");
  EXPECT_EQ(messages_.Messages().size(), 1u);
}

// Chunks of 700 bytes and reads of 1024 end at different places, and neither size is a multiple of
// 26, so a lost or swapped piece breaks the letter cycle.
TEST_F(FetchPageTest, ReadsALongChunkedBodyWholeAndInOrder) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += static_cast<char>('a' + i % 26);
  FixtureAnswer answer = Page(body);
  answer.chunkSize = 700;
  server_.Script("http://a.test/long", answer);
  EXPECT_EQ(site_.FetchPage("http://a.test/long"), body);
}

// The first request plus 20 followed redirects makes 21; the last answer is one redirect too many
// and is not followed.
TEST_F(FetchPageTest, GivesUpAfterTwentyRedirects) {
  server_.ScriptFallback(Redirect(302, "http://loop.test/again"));
  EXPECT_EQ(site_.FetchPage("http://loop.test/start"), "");
  EXPECT_EQ(server_.Requests().size(), 21u);
  EXPECT_EQ(messages_.Texts(), Texts{"Too many redirections!"});
}

TEST_F(FetchPageTest, AnAddressThatCannotBeSplitIsReported) {
  for (const char* address : {"not an address", "ftp://a.test/"}) {
    messages_.Clear();
    EXPECT_EQ(site_.FetchPage(address), "");
    EXPECT_EQ(messages_.Texts(), Texts{"Invalid page address!"});
  }
  // ResolveRedirect returns "mailto:someone" unchanged because it has a scheme; the refusal comes
  // on the next pass, when the address is split.
  server_.Script("http://a.test/", Redirect(302, "mailto:someone"));
  messages_.Clear();
  EXPECT_EQ(site_.FetchPage("http://a.test/"), "");
  EXPECT_EQ(messages_.Texts(), Texts{"Invalid page address!"});
}

TEST_F(FetchPageTest, ARedirectToHttpsIsNotSentAsPlainHttp) {
  server_.Script("http://a.test/", Redirect(302, "https://secure.test/page"));
  // The fallback would answer a request downgraded to plain HTTP, so such a mistake would show up
  // as page text.
  server_.ScriptFallback(Page("plain http answer"));
  EXPECT_EQ(site_.FetchPage("http://a.test/"), "");
  for (const auto& request : server_.Requests())
    EXPECT_NE(request.target.rfind("http://secure.test", 0), 0u) << request.target;
  EXPECT_EQ(messages_.Messages().size(), 1u) << "the TLS connection through the fixture cannot succeed";
}

}  // namespace
