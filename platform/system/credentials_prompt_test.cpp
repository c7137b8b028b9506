/*
 * Checks both ways a request for credentials is answered: by an installed prompt, or by the
 * terminal default. The prompt is shared by the whole process, so the first test swaps the old one
 * back, which leaves the default for the other.
 */
#include "platform/system/credentials_prompt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korrin::platform {
namespace {

TEST(CredentialsPromptTest, AnInstalledPromptAnswersAndCanBeSwappedBack) {
  CredentialsRequest seen;
  CredentialsPrompt previous = SetCredentialsPrompt([&seen](const CredentialsRequest& request) {
    seen = request;
    return std::optional<Credentials>(Credentials{"user", "secret"});
  });
  EXPECT_FALSE(previous);
  const auto answer = PromptForCredentials({"korrin_us", "search.ebay.com", "http://search.ebay.com/x"});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->user, "user");
  EXPECT_EQ(answer->password, "secret");
  EXPECT_EQ(seen.title, "korrin_us");
  EXPECT_EQ(seen.server, "search.ebay.com");
  EXPECT_EQ(seen.address, "http://search.ebay.com/x");
  // The result is true because the call hands back the lambda; it must go before `seen`, which it
  // refers to, ends.
  EXPECT_TRUE(SetCredentialsPrompt(std::move(previous)));
}

TEST(CredentialsPromptTest, TheDefaultGivesNoneWithoutATerminal) {
  // Standard input from /dev/null, so that the test never waits for anyone.
  const int saved = dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  const int null = open("/dev/null", O_RDONLY);
  ASSERT_GE(null, 0);
  ASSERT_EQ(dup2(null, STDIN_FILENO), STDIN_FILENO);
  close(null);
  // /dev/null fails the isatty check, so the default returns before opening /dev/tty.
  const auto answer = PromptForCredentials({"korrin_us", "search.ebay.com", "http://search.ebay.com/x"});
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_FALSE(answer.has_value());
}

}  // namespace
}  // namespace korrin::platform
