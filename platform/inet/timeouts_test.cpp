#include "platform/inet/timeouts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

TEST(InternetTimeoutsTest, EnvironmentOverridesTheDefaultOnlyWithAPositiveNumber) {
  struct Case {
    const char* value;  // nullptr: the variable is not set
    long seconds;
  };
  const Case cases[] = {{nullptr, 60}, {"2", 2},   {"1", 1},   {"300", 300}, {"0", 60},       {"-5", 60},
                        {"", 60},      {"2s", 60}, {" 2", 60}, {"abc", 60},  {"99999999", 60}};
  for (const Case& c : cases) {
    if (c.value != nullptr) {
      setenv("KORRIN_INET_TIMEOUT_SECONDS", c.value, 1);
    } else {
      unsetenv("KORRIN_INET_TIMEOUT_SECONDS");
    }
    EXPECT_EQ(korrin::platform::inet::TimeoutSeconds(), c.seconds) << (c.value ? c.value : "(unset)");
  }
  unsetenv("KORRIN_INET_TIMEOUT_SECONDS");
}

}  // namespace
