/*
 * Checks header extraction and address resolution as pure text functions, with no server involved.
 */
#include "engine/redirect_target.h"

#include <gtest/gtest.h>

namespace {

using korrin::engine::LocationFromHeaders;
using korrin::engine::ResolveRedirect;

TEST(RedirectTargetTest, TakesTheFirstLocationLineOfEitherCase) {
  EXPECT_EQ(LocationFromHeaders("HTTP/1.1 302 Found\r\nlocation: http://b/x?y=1\r\nLocation: http://c/\r\n\r\n"),
            "http://b/x?y=1");
  // No space follows the colon here, so the searched text does not occur and the answer counts as
  // having no location.
  EXPECT_EQ(LocationFromHeaders("HTTP/1.1 301 Moved\r\nX-Location:http://no/\r\n\r\n"), std::nullopt);
}

struct ResolveCase {
  const char* location;
  const char* resolved;
};

class ResolveRedirectTest : public ::testing::TestWithParam<ResolveCase> {};

// The requested address has a port, a directory and a query, so each case shows which of these
// parts survive: "/root?z=2" keeps the port but drops the directory, while "?r=3" keeps the path
// and replaces the query.
TEST_P(ResolveRedirectTest, ResolvesAgainstTheRequestedAddress) {
  EXPECT_EQ(ResolveRedirect("http://a.test:8080/dir/page?q=1", GetParam().location), GetParam().resolved);
}

// The "mailto" case comes back unchanged, not empty, because this function does not judge schemes.
INSTANTIATE_TEST_SUITE_P(Locations, ResolveRedirectTest,
                         ::testing::Values(ResolveCase{"http://b.test/x", "http://b.test/x"},
                                           ResolveCase{"HTTPS://b.test/x", "HTTPS://b.test/x"},
                                           ResolveCase{"//c.test/y", "http://c.test/y"},
                                           ResolveCase{"/root?z=2", "http://a.test:8080/root?z=2"},
                                           ResolveCase{"other", "http://a.test:8080/dir/other"},
                                           ResolveCase{"?r=3", "http://a.test:8080/dir/page?r=3"},
                                           ResolveCase{"mailto:x@y", "mailto:x@y"}));

}  // namespace
