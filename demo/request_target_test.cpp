/*
 * Checks how a request target is split and how its query values are looked up and decoded. A table
 * of address forms verifies the host, path and pair count, and the other tests cover the values
 * themselves, the limit on pairs and broken escapes. Each test parses its own input, so their
 * order does not matter.
 */
#include "demo/request_target.h"

#include <gtest/gtest.h>

namespace korrin::demo {
namespace {

// The first two fields are the input and the rest the expected result. The pair count stands in
// for the query, whose contents are tested separately.
struct TargetCase {
  const char* target;
  const char* hostHeader;
  const char* host;
  const char* path;
  std::size_t pairs;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case shows its address.
void PrintTo(const TargetCase& targetCase, std::ostream* out) { *out << targetCase.target; }

class RequestTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RequestTargets, SplitIntoHostPathAndQuery) {
  const TargetCase& targetCase = GetParam();
  const RequestTarget parsed = ParseRequestTarget(targetCase.target, targetCase.hostHeader);
  EXPECT_EQ(parsed.host, targetCase.host);
  EXPECT_EQ(parsed.path, targetCase.path);
  EXPECT_EQ(parsed.query.size(), targetCase.pairs);
}

// The forms cover a mixed-case scheme and host, user and port parts, a fragment, and a query
// straight after the host. A target with its own host is paired with an empty header; a plain path
// takes the host from the header, or gets an empty one. Repeated ampersands add no pairs.
INSTANTIATE_TEST_SUITE_P(
    Forms, RequestTargets,
    ::testing::Values(TargetCase{"http://search.ebay.com/search/search.dll?GetResult&satitle=ipod", "",
                                 "search.ebay.com", "/search/search.dll", 2},
                      TargetCase{"HTTP://Search.EBay.COM:80/search/search.dll?a=1", "", "search.ebay.com",
                                 "/search/search.dll", 1},
                      TargetCase{"http://page.auctions.yahoo.com/auction/yk1?x#frag", "", "page.auctions.yahoo.com",
                                 "/auction/yk1", 1},
                      TargetCase{"http://search.ebay.com", "", "search.ebay.com", "/", 0},
                      TargetCase{"http://search.ebay.com?a=1", "", "search.ebay.com", "/", 1},
                      TargetCase{"http://user@korrin-demo-site:8080/clock", "", "korrin-demo-site", "/clock", 0},
                      TargetCase{"/clock/advance?minutes=5", "127.0.0.1:8080", "127.0.0.1", "/clock/advance", 1},
                      TargetCase{"/clock/advance?minutes=5", "", "", "/clock/advance", 1},
                      TargetCase{"", "", "", "/", 0}, TargetCase{"http://", "", "", "/", 0},
                      TargetCase{"/x?&&&a&&", "", "", "/x", 1}));

TEST(RequestTarget, KeepsValuesAsSentAndDecodesOnRequest) {
  const RequestTarget parsed =
      ParseRequestTarget("http://search.ebay.com/search/search.dll?GetResult&satitle=%28a%2cb%29&x=1+2&x=3", "");
  // The pointer is asserted before it is dereferenced, so a missing key ends the test instead of
  // crashing it.
  ASSERT_NE(parsed.Find("GetResult"), nullptr);
  EXPECT_EQ(*parsed.Find("GetResult"), "");
  // Find must return the escapes untouched, while Decoded turns the same value into "(a,b)".
  EXPECT_EQ(*parsed.Find("satitle"), "%28a%2cb%29");
  EXPECT_EQ(parsed.Decoded("satitle"), "(a,b)");
  EXPECT_EQ(parsed.Decoded("x"), "1 2");  // the first of repeated keys
  EXPECT_EQ(parsed.Find("missing"), nullptr);
  EXPECT_EQ(parsed.Decoded("missing"), "");
}

TEST(RequestTarget, KeepsOnlyABoundedNumberOfPairs) {
  std::string target = "/x?";
  // The trailing "&" leaves nothing after the last pair, and 1000 pairs are far beyond the limit
  // of 64.
  for (int pair = 0; pair < 1000; ++pair) target += "k" + std::to_string(pair) + "=v&";
  EXPECT_LE(ParseRequestTarget(target, "").query.size(), 64u);
}

TEST(PercentDecode, DecodesEscapesAndLeavesBrokenOnesAlone) {
  // "%2B" must stay a plus sign even with plusIsSpace set, since just a literal plus becomes a
  // space. The euro sign shows that bytes are decoded one by one, and "%4" and "100%" that an
  // escape cut off by the end of the text is kept.
  const struct {
    const char* encoded;
    bool plusIsSpace;
    const char* decoded;
  } cases[] = {{"%22apple+ipod%22", true, "\"apple ipod\""},
               {"a+b", false, "a+b"},
               {"%2B", true, "+"},
               {"%e2%82%ac", true, "\xe2\x82\xac"},
               {"%zz", true, "%zz"},
               {"%4", true, "%4"},
               {"100%", true, "100%"},
               {"%", true, "%"},
               {"", true, ""}};
  for (const auto& decodeCase : cases) {
    EXPECT_EQ(PercentDecode(decodeCase.encoded, decodeCase.plusIsSpace), decodeCase.decoded) << decodeCase.encoded;
  }
}

}  // namespace
}  // namespace korrin::demo
