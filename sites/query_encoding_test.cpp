/*
 * Checks both encoding passes against exact strings: a parameterized table drives the first, plain
 * assertions the second.
 */
#include "sites/query_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both members are std::string so that a value can hold a NUL byte: the "a\0b" case passes its
// length, 3, because a bare literal would end after the "a".
struct EncodingCase {
  std::string value;
  std::string encoded;
};

class PercentEncodeQueryValueTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncodeQueryValueTest, EncodesAllButUnreservedAndSpace) {
  EXPECT_EQ(PercentEncodeQueryValue(GetParam().value), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Values, PercentEncodeQueryValueTest,
                         ::testing::Values(EncodingCase{"", ""}, EncodingCase{"AZaz09-._~", "AZaz09-._~"},
                                           EncodingCase{"a&b#c d", "a%26b%23c d"},
                                           EncodingCase{"100%=+/?", "100%25%3D%2B%2F%3F"},
                                           EncodingCase{"\"<>'", "%22%3C%3E%27"},
                                           // UTF-8 "é" and a Latin-1 byte alike: every high byte on its own.
                                           EncodingCase{"caf\xC3\xA9", "caf%C3%A9"}, EncodingCase{"\xFF", "%FF"},
                                           EncodingCase{std::string("a\0b", 3), "a%00b"},
                                           EncodingCase{"\t\n", "%09%0A"}, EncodingCase{"  two  ", "  two  "}));

TEST(EncodeRemainingSpacesTest, EachSpaceBecomesPercentTwenty) {
  EXPECT_EQ(EncodeRemainingSpaces(""), "");
  EXPECT_EQ(EncodeRemainingSpaces("plain"), "plain");
  // Leading, doubled and trailing spaces each give their own "%20"; nothing is trimmed or merged.
  EXPECT_EQ(EncodeRemainingSpaces(" a  b "), "%20a%20%20b%20");
  // Escapes already present must survive: encoding "%" again would turn "%2c" into "%252c".
  EXPECT_EQ(EncodeRemainingSpaces("a+b%2cc"), "a+b%2cc");
}

}  // namespace
