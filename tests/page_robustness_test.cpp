// Pages made of the markers the results parsers look for, shuffled with
// stray bytes: whatever a site sends, a parser returns, releases everything it
// took and leaves well-formed products behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "sites/ebay/ebay_site.h"
#include "sites/site_test_documents.h"
#include "sites/yahoo/yahoo_site.h"

namespace {

using korrin::site_test::AppendElement;
using korrin::site_test::NewXmlDocument;
using korrin::site_test::ParseHtmlPage;
using korrin::site_test::ReadProducts;

// The twenty nines exceed 64 bits and -5 is negative, so number reading meets values out of range.
// \xC3\xA9 is a valid UTF-8 pair, \xFF\xFE is not valid UTF-8, and an unclosed comment or script
// can swallow the rest of a page.
constexpr const char* kFragments[] = {"<tr>",
                                      "</tr>",
                                      "<td>",
                                      "</td>",
                                      "<table>",
                                      "</table>",
                                      "<b>",
                                      "</b>",
                                      "<a href=\"",
                                      "\">",
                                      "</a>",
                                      "found for",
                                      "Found ",
                                      ">Item Title<",
                                      "Item Title",
                                      "item=",
                                      "&",
                                      "category=",
                                      "?",
                                      "\"",
                                      "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=",
                                      "http://page.auctions.yahoo.com/auction/",
                                      "1,234",
                                      "57",
                                      "0",
                                      "-5",
                                      "99999999999999999999",
                                      " ",
                                      "\r\n",
                                      "&amp;",
                                      "&#x263A;",
                                      "<br>",
                                      "<!--",
                                      "-->",
                                      "<script>",
                                      "</script>",
                                      "\xC3\xA9",
                                      "\xFF\xFE",
                                      "<td><td><td><td><td>",
                                      "7777777777777777777777777"};

// A page both parsers read rows from: an eBay count and header, a Yahoo count,
// and rows with both sites' item links.
std::string WellFormedPage() {
  std::string page =
      "<table><tr><td><b>12</b> items found for <b>x</b></td></tr></table>"
      "<table><tr><td>Found <b>12</b> items</td></tr></table><table><tr><td></td><td>Item Title</td></tr>";
  for (int i = 0; i < 6; ++i) {
    // Ids run from 1000 to 1005, with a y in front for the Yahoo link, so duplicates appear only
    // once a mutation copies part of a row.
    const std::string id = std::to_string(1000 + i);
    page += "<tr><td><a href=\"http://page.auctions.yahoo.com/auction/y" + id +
            "?category=5\">t</a></td>"
            "<td><a href=\"http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=" +
            id +
            "&category=7\">Lot</a></td>"
            "<td><b>$1</b></td><td>2</td><td>1d</td></tr>";
  }
  return page + "</table>";
}

// The well-formed page with pieces cut out, copied about and markers dropped in.
std::string RandomPage(std::mt19937& random) {
  std::string page = WellFormedPage();
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kFragments) - 1);
  // Both ends are included: from no mutation, which returns the well-formed page unchanged, up to
  // eight.
  std::uniform_int_distribution<int> mutations(0, 8);
  for (int i = mutations(random); i > 0; --i) {
    // Rebuilt for each mutation because the page length changes. The end position itself can be
    // drawn, which erase, substr and insert all accept.
    std::uniform_int_distribution<std::size_t> at(0, page.size());
    const std::size_t from = at(random);
    // At most 63 bytes, clipped to what is left. On a 900-byte page with from at 880, a draw of
    // 190 gives 190 % 64 = 62, clipped to 20; from at 900 gives 0.
    const std::size_t length = std::min<std::size_t>(at(random) % 64, page.size() - from);
    switch (random() % 3) {
      case 0:
        page.erase(from, length);
        break;
      case 1:
        // substr makes a separate string first, so inserting into the page it came from is well
        // defined.
        page.insert(at(random), page.substr(from, length));
        break;
      default:
        page.insert(from, kFragments[pick(random)]);
    }
  }
  return page;
}

// Opens the counters so that every row the parser accepts is merged.
template <class Site>
class OpenSite : public Site {
 public:
  OpenSite() {
    // The base class depends on the template parameter, so its members are found only through
    // this.
    this->m_recordsSeen = 0;
    this->m_recordLimit = 1000;
  }
};

template <class Site>
void ParseManyPages(unsigned seed) {
  korrin::site_test::ComApartment apartment;
  // A fixed seed repeats the same pages with the same standard library; another library may draw
  // different numbers from its distributions.
  std::mt19937 random(seed);
  // Taken once the apartment exists and before any document, as the baseline each round must
  // return to.
  const auto liveBefore = korrin::platform::LiveComObjects();
  std::size_t merged = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string page = RandomPage(random);
    {
      // Document, results node and site live in this inner block so that they are gone before the
      // objects are counted below.
      auto document = NewXmlDocument();
      auto results = AppendElement(document.Get(), nullptr, u"results");
      OpenSite<Site> site;
      site.ParseResultsPage(ParseHtmlPage(page), results.Get());
      // The limit set in OpenSite must hold even when copied rows and broken counts confuse the
      // parser.
      EXPECT_LE(site.RecordsSeen(), 1000u) << page;
      const auto products = ReadProducts(results.Get());
      merged += products.size();
      for (const auto& product : products) {
        // Each product carries seven entries, status among them, however damaged its row was.
        EXPECT_EQ(product.size(), 7u) << page;
        // A page that lists an item twice updates the product it added.
        EXPECT_TRUE(product.at("status") == "new" || product.at("status") == "updated") << page;
      }
    }
    // Stops at the first page that leaves a different count, because the baseline would no longer
    // fit later rounds and they would blame the wrong page.
    ASSERT_EQ(korrin::platform::LiveComObjects(), liveBefore) << "a reference was kept for the page:\n" << page;
  }
  // The product checks above run only for products found, so without this a parser that rejected
  // every page would pass.
  EXPECT_GT(merged, 0u) << "no page reached the merge";
}

TEST(PageRobustnessTest, TheEbayParserCopesWithAnyPage) { ParseManyPages<CEBaySite>(11); }
TEST(PageRobustnessTest, TheYahooParserCopesWithAnyPage) { ParseManyPages<CYahooSite>(12); }

}  // namespace
