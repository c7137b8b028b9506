// The eBay result page parser over real pages parsed by the platform's HTML
// engine, merging into a real XML results node.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/faults.h"
#include "platform/system/code_page.h"
#include "sites/ebay/ebay_site.h"
#include "sites/site_test_documents.h"

namespace {

using korrin::platform::LiveComObjects;
using korrin::site_test::AppendElement;
using korrin::site_test::ComApartment;
using korrin::site_test::NewXmlDocument;
using korrin::site_test::ParseHtmlPage;
using korrin::site_test::Product;
using korrin::site_test::ReadProducts;

// Sets the two counters that ParseResultsPage carries over from page to page; unlike the found
// total, it does not clear them.
class EBaySiteUnderTest : public CEBaySite {
 public:
  void SetCounters(std::uint32_t recordsSeen, std::uint32_t recordLimit) {
    m_recordsSeen = recordsSeen;
    m_recordLimit = recordLimit;
  }
};

// Pieces of a result page as eBay lays it out.
std::string FoundRow(const std::string& bold) {
  // The parser looks for the bold number from 20 characters before "found for" onwards. With "250"
  // the markup "<B>250</B> items " takes 17 characters, so the opening tag is still inside. A
  // longer number may push it out.
  return "<tr><td><b>" + bold + "</b> items found for <b>shoes</b></td></tr>";
}
// The parser searches for ">Item Title<", so this text must fill its cell with nothing else around
// it.
const std::string kHeaderRow = "<tr><th>Picture</th><th>Item Title</th><th>Price</th><th>Bids</th><th>Ends</th></tr>";

// Cell 0 is the picture and cell 1 holds the link with the name. The cells argument supplies cell
// 2 onwards: price, bids and time left.
std::string ResultRow(const std::string& query, const std::string& name = "Red shoes",
                      const std::string& cells = "<td>$5.00</td><td>3</td><td>1d 2h</td>") {
  // The quote and bracket written right after the query are what ends the category value in the
  // parser.
  return "<tr><td><img src=\"p.jpg\"></td><td><a href=\"http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&" + query +
         "\">" + name + "</a></td>" + cells + "</tr>";
}
std::string Item(int number) {
  return ResultRow("item=" + std::to_string(number) + "&category=7", "Lot " + std::to_string(number));
}

std::string Page(const std::string& rows) { return "<html><body><table>" + rows + "</table></body></html>"; }

class EBayResultsParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    korrin::platform::OverrideAnsiCodePage("UTF-8");
    results_ = AppendElement(xml_.Get(), nullptr, u"results");
    // Taken once the results node exists, so the node and its document are part of the baseline.
    liveAtStart_ = LiveComObjects();
  }
  void TearDown() override { korrin::platform::OverrideAnsiCodePage(""); }

  // Parses the page and hands the hook its only reference to the document.
  bool Parse(const std::string& html) {
    ComPtr<IHTMLDocument3> document = ParseHtmlPage(html);
    EXPECT_TRUE(document) << "the platform did not parse the page";
    // The reference is moved in, not copied. The parser therefore holds the last one, and the
    // count below is back at the baseline only if the page was released before the call returned.
    const bool read = site_.ParseResultsPage(std::move(document), results_.Get());
    EXPECT_EQ(LiveComObjects(), liveAtStart_) << "the parse left COM objects alive";
    return read;
  }
  std::vector<Product> Products() const { return ReadProducts(results_.Get()); }

  // Declared first so that it outlives the document and the results node declared below it.
  ComApartment apartment_;
  ComPtr<IXMLDOMDocument> xml_ = NewXmlDocument();
  ComPtr<IXMLDOMNode> results_;
  EBaySiteUnderTest site_;
  std::size_t liveAtStart_ = 0;
};

struct FoundCase {
  const char* label;
  std::string rows;
  std::uint32_t found;
};

class FoundTotalTest : public EBayResultsParserTest, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(FoundTotalTest, ReadsTheBoldNumberBeforeFoundFor) {
  EXPECT_TRUE(Parse(Page(GetParam().rows)));
  EXPECT_EQ(site_.FoundTotal(), GetParam().found);
}

// Reading stops at the first character that is no digit, so "1,234" gives 1. While the total is 0,
// later rows are still searched; once it is not, they are not, so 5 stays before 9. The oversized
// number is followed by "found for" directly: "<B>99999999999</B> " takes 19 of the 20 characters,
// whereas FoundRow's wording would push the tag out.
INSTANTIATE_TEST_SUITE_P(
    Pages, FoundTotalTest,
    ::testing::Values(
        FoundCase{"Plain", FoundRow("250") + kHeaderRow, 250},
        FoundCase{"ThousandsCommaEndsTheNumber", FoundRow("1,234"), 1},
        FoundCase{"NoFoundForLine", kHeaderRow + Item(1), 0},
        FoundCase{"NoBoldThenRetestedOnLaterRows", "<tr><td>Many items found for shoes</td></tr>" + FoundRow("7"), 7},
        FoundCase{"BoldTooFarBefore", "<tr><td><b>42</b> matching items have been found for x</td></tr>", 0},
        FoundCase{"FirstCountStays", FoundRow("5") + FoundRow("9"), 5},
        FoundCase{"NegativeIsNoCount", FoundRow("-5"), 0},
        FoundCase{"BeyondTheCounterSaturates", "<tr><td><b>99999999999</b> found for</td></tr>", 4294967295u}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EBayResultsParserTest, FoundTotalIsReadAfreshOnEveryPage) {
  EXPECT_TRUE(Parse(Page(FoundRow("250"))));
  EXPECT_TRUE(Parse(Page(kHeaderRow)));
  // The total is cleared when a page starts, so the 250 of the first page does not survive a page
  // without the line.
  EXPECT_EQ(site_.FoundTotal(), 0u);
}

TEST_F(EBayResultsParserTest, ResultRowBecomesALot) {
  site_.SetCounters(0, 200);
  // The header must come before the result row, since nothing ahead of it is taken as a lot.
  EXPECT_TRUE(Parse(Page(FoundRow("1") + kHeaderRow + ResultRow("item=1234&category=99"))));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0], (Product{{"id", "1234"},
                                  {"category", "99"},
                                  {"name", "Red shoes"},
                                  {"price", "$5.00"},
                                  {"bids", "3"},
                                  {"time_left", "1d 2h"},
                                  {"status", "new"}}));
  EXPECT_EQ(site_.RecordsSeen(), 1u);
}

// The item row ahead of the header is neither stored nor counted, even though its link is
// complete.
TEST_F(EBayResultsParserTest, RowsUpToTheHeaderAreNeverLots) {
  site_.SetCounters(0, 200);
  EXPECT_TRUE(Parse(Page(FoundRow("3") + Item(1) + kHeaderRow + Item(2))));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].at("id"), "2");
  EXPECT_EQ(site_.RecordsSeen(), 1u);
}

// A row without "item=" is passed over before counting, so the counter stays at 10.
TEST_F(EBayResultsParserTest, HeaderWithoutResultsGivesNoLots) {
  site_.SetCounters(10, 200);
  EXPECT_TRUE(Parse(Page(FoundRow("3") + kHeaderRow + "<tr><td>No items</td></tr>")));
  EXPECT_TRUE(Products().empty());
  EXPECT_EQ(site_.RecordsSeen(), 10u);
}

struct LinkCase {
  const char* label;
  std::string query;  // what follows "ViewItem&" in the link
  bool accepted;
  std::string id;
  std::string category;
};

class ItemLinkTest : public EBayResultsParserTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ItemLinkTest, TakesIdAndCategoryFromTheLink) {
  site_.SetCounters(0, 200);
  EXPECT_TRUE(Parse(Page(kHeaderRow + ResultRow(GetParam().query))));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), GetParam().accepted ? 1u : 0u);
  EXPECT_EQ(site_.RecordsSeen(), GetParam().accepted ? 1u : 0u);
  if (!GetParam().accepted) return;
  EXPECT_EQ(products[0].at("id"), GetParam().id);
  EXPECT_EQ(products[0].at("category"), GetParam().category);
}

// The id ends at the first '&'; without one it is empty, yet the row is still counted and stored.
// The category runs up to the end of the link, so "5&rd=1" stays whole. An id of 20 characters or
// more drops the row before it is counted, while 19 pass.
INSTANTIATE_TEST_SUITE_P(Links, ItemLinkTest,
                         ::testing::Values(LinkCase{"IdAndCategory", "item=42&category=1001", true, "42", "1001"},
                                           LinkCase{"NoAmpersandGivesEmptyId", "item=42", true, "", ""},
                                           LinkCase{"NoCategory", "item=42&rd=1", true, "42", ""},
                                           LinkCase{"CategoryNotLast", "item=42&category=5&rd=1", true, "42", "5&rd=1"},
                                           LinkCase{"NineteenCharacters", "item=1234567890123456789&category=1", true,
                                                    "1234567890123456789", "1"},
                                           LinkCase{"TwentyCharactersSkipped", "item=12345678901234567890&category=1",
                                                    false, "", ""},
                                           LinkCase{"NoItemSkipped", "id=42&category=1", false, "", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EBayResultsParserTest, CategoryAfterTheLinkEndIsEmpty) {
  site_.SetCounters(0, 200);
  // The item link closes before "category=" turns up in the next link. The end found then lies
  // ahead of the value's start, and the parser must give an empty text, because subtracting the
  // two would wrap around.
  const std::string row = ResultRow("item=42&rd=1", "Lot", "<td><a href=\"x?category=5\">more</a></td><td>0</td>");
  EXPECT_TRUE(Parse(Page(kHeaderRow + row)));
  ASSERT_EQ(Products().size(), 1u);
  EXPECT_EQ(Products()[0].at("category"), "");
}

// Items 1 to 5 bring the counter from 95 to 100. Item 6 raises it to 101, which exceeds the limit
// and ends the page before that row is stored; item 7 is not reached. The counter thus ends one
// past the limit.
TEST_F(EBayResultsParserTest, RowPastTheRecordLimitEndsThePage) {
  site_.SetCounters(95, 100);
  std::string rows = FoundRow("500") + kHeaderRow;
  for (int number = 1; number <= 7; ++number) rows += Item(number);
  EXPECT_TRUE(Parse(Page(rows)));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 5u);
  EXPECT_EQ(products.back().at("id"), "5");
  EXPECT_EQ(site_.RecordsSeen(), 101u);
  EXPECT_EQ(site_.FoundTotal(), 500u);
}

// The record limit may have wrapped to 0: no row is merged then.
TEST_F(EBayResultsParserTest, LimitOfZeroMergesNothing) {
  site_.SetCounters(0, 0);
  EXPECT_TRUE(Parse(Page(kHeaderRow + Item(1) + Item(2))));
  EXPECT_TRUE(Products().empty());
  // The first row raises the counter to 1, which is already over the limit, so the second row is
  // not counted.
  EXPECT_EQ(site_.RecordsSeen(), 1u);
}

TEST_F(EBayResultsParserTest, CellsAreStoredExactly) {
  site_.SetCounters(0, 200);
  // The literal is split after the pound sign because a hex escape takes in all hex digits that
  // follow and would swallow the "12". The last cell has index 5, past the four that are stored.
  const std::string cells =
      "<td>\xC2\xA3"
      "12.50</td><td>--</td><td>Ends today 5pm</td><td>ignored</td>";
  EXPECT_TRUE(Parse(Page(kHeaderRow + ResultRow("item=9&category=1", "Caf\xC3\xA9 table &amp; chairs", cells))));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].at("name"), "Caf\xC3\xA9 table & chairs");
  EXPECT_EQ(products[0].at("price"),
            "\xC2\xA3"
            "12.50");
  EXPECT_EQ(products[0].at("bids"), "--");
  EXPECT_EQ(products[0].at("time_left"), "Ends today 5pm");
}

// The lot is reset before each row is read, so fields without a cell stay empty.
TEST_F(EBayResultsParserTest, FewerCellsLeaveFieldsEmpty) {
  site_.SetCounters(0, 200);
  EXPECT_TRUE(Parse(Page(kHeaderRow + ResultRow("item=9&category=1", "Short row", "<td>$1</td>"))));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].at("name"), "Short row");
  EXPECT_EQ(products[0].at("price"), "$1");
  EXPECT_EQ(products[0].at("bids"), "");
  EXPECT_EQ(products[0].at("time_left"), "");
}

// A row that wraps a nested table holds the first inner link, so it is a
// result row too; its rows follow it.
TEST_F(EBayResultsParserTest, OuterRowComesBeforeItsNestedRows) {
  site_.SetCounters(0, 200);
  const std::string outer = "<tr><td>x</td><td><table>" + Item(1) + Item(2) + "</table></td></tr>";
  EXPECT_TRUE(Parse(Page(kHeaderRow + outer)));
  // The outer row and both nested rows each contain "item=" and are counted, which makes three.
  // The outer row takes the first link inside it, so its id is that of item 1.
  EXPECT_EQ(site_.RecordsSeen(), 3u);
  ASSERT_FALSE(Products().empty());
  EXPECT_EQ(Products()[0].at("id"), "1");
}

TEST_F(EBayResultsParserTest, MissingDocumentFailsQuietly) {
  EXPECT_TRUE(Parse(Page(FoundRow("250"))));
  // The total is cleared before the document is checked, so even this failed call removes the 250
  // read above.
  EXPECT_FALSE(site_.ParseResultsPage(ComPtr<IHTMLDocument3>(), results_.Get()));
  EXPECT_EQ(site_.FoundTotal(), 0u);
  EXPECT_EQ(LiveComObjects(), liveAtStart_);
}

struct FailureCase {
  const char* label;
  const char* operation;
  // Calls of the operation that still succeed before one fails.
  unsigned skip;
  std::size_t merged;     // lots merged before the failure
  std::uint32_t counted;  // rows counted before the failure
};

class PlatformFailureTest : public EBayResultsParserTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlatformFailureTest, StopsAndKeepsWhatWasDone) {
  site_.SetCounters(0, 200);
  // Rows: found, header, three results; each result row has five cells.
  const std::string page = Page(FoundRow("3") + kHeaderRow + Item(1) + Item(2) + Item(3));
  // Parsed before the failure is set up, so that only the calls made by ParseResultsPage itself
  // run into it.
  ComPtr<IHTMLDocument3> document = ParseHtmlPage(page);
  ASSERT_TRUE(document);
  {
    // Limited to this block, so that reading the products back afterwards works normally.
    korrin::platform::ScopedFailure failure(GetParam().operation, E_FAIL, GetParam().skip);
    EXPECT_FALSE(site_.ParseResultsPage(std::move(document), results_.Get()));
  }
  EXPECT_EQ(Products().size(), GetParam().merged);
  EXPECT_EQ(site_.RecordsSeen(), GetParam().counted);
  EXPECT_EQ(LiveComObjects(), liveAtStart_);
}

// A row is counted before its cells are read, so a failure in the cells leaves one more counted
// than merged. The first get_length call is for the row list, so skipping 1 hits the cells of item
// 1. Six get_innerText calls cover the five cells of item 1 and the picture cell of item 2; the
// seventh is item 2's name. The fourth markup read fails before item 2 is counted.
INSTANTIATE_TEST_SUITE_P(Operations, PlatformFailureTest,
                         ::testing::Values(FailureCase{"Rows", "IHTMLDocument3::getElementsByTagName", 0, 0, 0},
                                           FailureCase{"FourthRowMarkup", "IHTMLElement::get_innerHTML", 3, 1, 1},
                                           FailureCase{"SecondRowCells", "IHTMLElement::get_children", 1, 1, 2},
                                           FailureCase{"FirstRowCellCount", "IHTMLElementCollection::get_length", 1, 0,
                                                       1},
                                           FailureCase{"SecondRowName", "IHTMLElement::get_innerText", 6, 1, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
