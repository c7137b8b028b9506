/*
 * Runs BuildLotURL over product elements parsed from text, and compares both its return value and
 * the address it leaves behind.
 */
#include "results/lot_url.h"

#include <gtest/gtest.h>

#include "results/results_test_support.h"

namespace {

constexpr LotUrlFormat kEbay{"cgi.ebay.com", "/ws/eBayISAPI.dll?ViewItem&item=", "&category="};
constexpr LotUrlFormat kYahoo{"page.auctions.yahoo.com", "/auction/", nullptr};

struct UrlCase {
  const char* product;
  const LotUrlFormat* format;
  bool built;
  const char* address;
};

class LotUrlTest : public HostDocumentTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(LotUrlTest, BuildsTheItemPageAddress) {
  Load(GetParam().product);
  // A failed build must leave the output alone, so the rejected cases expect this marker back.
  std::string address = "untouched";
  EXPECT_EQ(BuildLotURL(NodeAt("/product").Get(), *GetParam().format, &address), GetParam().built);
  EXPECT_EQ(address, GetParam().address);
}

// An empty category element still builds, with nothing after "&category=", while an absent one
// fails. With a null categoryPath the category is not read at all. Ids go in unescaped: "a
// b&amp;c" is parsed to "a b&c" and sent like that.
INSTANTIATE_TEST_SUITE_P(
    Products, LotUrlTest,
    ::testing::Values(UrlCase{"<product><id>12</id><category>34</category></product>", &kEbay, true,
                              "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=12&category=34"},
                      UrlCase{"<product><id>12</id><category/></product>", &kEbay, true,
                              "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=12&category="},
                      UrlCase{"<product><id>12</id></product>", &kEbay, false, "untouched"},
                      UrlCase{"<product><category>3</category></product>", &kYahoo, false, "untouched"},
                      UrlCase{"<product><id>a b&amp;c</id><category>9</category></product>", &kYahoo, true,
                              "http://page.auctions.yahoo.com/auction/a b&c"}));

}  // namespace
