/*
 * Runs ParseResultsPage on small HTML pages and checks the product nodes it merges, the found
 * total and the record counter. Row, FoundRow and Page build the markup, and the fixture holds one
 * adapter and one results node for each test. Its Parse also checks that a call leaves the number
 * of live COM objects unchanged, and Products reads the merged nodes back as maps. Injected COM
 * failures show what is kept when a page breaks off midway.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/com/co_initialize.h"
#include "platform/com/com_object.h"
#include "platform/com/faults.h"
#include "platform/system/code_page.h"
#include "platform/xml/xml_dom.h"
#include "sites/site_test_documents.h"
#include "sites/yahoo/yahoo_site.h"

namespace {

using korrin::platform::LiveComObjects;
using korrin::platform::ScopedFailure;
using korrin::platform::Utf16ToAnsi;
using Product = std::map<std::string, std::string>;

// Must equal the prefix the parser builds from kItemPageHost; otherwise no row here would count as
// a result row.
constexpr const char* kItemPage = "http://page.auctions.yahoo.com/auction/";

class CounterYahooSite : public CYahooSite {
 public:
  void SetCounters(std::uint32_t recordsSeen, std::uint32_t recordLimit) {
    m_recordsSeen = recordsSeen;
    m_recordLimit = recordLimit;
  }
  // Plants a stale total, so a test can show that a parse resets it.
  void SetFoundTotal(std::uint32_t total) { m_foundTotal = total; }
};

// A result row: the title cell links to the item, the other cells follow.
std::string Row(const std::string& id, const std::vector<std::string>& cells = {"Title", "$1.00", "2", "1d 2h"},
                const std::string& linkQuery = "?aucview=1") {
  // The link follows the first tags directly, well inside the 120 characters the parser allows
  // before it. The item number is what stands between the prefix and the "?", so an empty
  // linkQuery gives a row without a readable number.
  std::string row = "<tr><td><a href=\"" + std::string(kItemPage) + id + linkQuery + "\">" +
                    (cells.empty() ? std::string() : cells[0]) + "</a></td>";
  for (std::size_t i = 1; i < cells.size(); ++i) row += "<td>" + cells[i] + "</td>";
  return row + "</tr>";
}

// The parser looks for "</B>" and skips 9 characters, "Found " and "<B>", so these rows rely on
// the document giving its tags in upper case.
std::string FoundRow(const std::string& bold) { return "<tr><td>Found <b>" + bold + "</b> items</td></tr>"; }

std::string Page(const std::string& rows) { return "<html><body><table>" + rows + "</table></body></html>"; }

// A results node in a document of the plug-in's DOM, and the parser run on one
// page at a time.
class YahooResultsParserTest : public testing::Test {
 protected:
  void SetUp() override {
    CoInitialize();
    ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                               document_.ReleaseAndGetVoidAddressOf()),
              S_OK);
    ASSERT_EQ(document_->createNode(VARIANT::Int(NODE_ELEMENT), u"results", u"", results_.ReleaseAndGetAddressOf()),
              S_OK);
    ComPtr<IXMLDOMNode> attached;
    ASSERT_EQ(document_->appendChild(results_.Get(), attached.ReleaseAndGetAddressOf()), S_OK);
    // The limit lies above the number of rows on these pages, so a page is read to its end unless
    // a test sets other counters.
    site_.SetCounters(0, 200);
  }
  void TearDown() override {
    // The COM references have to go before CoUninitialize.
    results_.Reset();
    document_.Reset();
    CoUninitialize();
  }

  // Parses the page and checks that the parse released every object it took.
  bool Parse(const std::string& html) {
    // The page is created after this count and passed as a temporary, so it must be gone again by
    // the recount.
    const std::size_t liveBefore = LiveComObjects();
    const bool read = site_.ParseResultsPage(korrin::site_test::ParseHtmlPage(html), results_.Get());
    EXPECT_EQ(LiveComObjects(), liveBefore);
    return read;
  }

  std::vector<Product> Products() const {
    std::vector<Product> products;
    ComPtr<IXMLDOMNodeList> list;
    EXPECT_EQ(results_->selectNodes(u"product", list.ReleaseAndGetAddressOf()), S_OK);
    LONG length = 0;
    list->get_length(&length);
    for (LONG i = 0; i < length; ++i) {
      ComPtr<IXMLDOMNode> product;
      list->get_item(i, product.ReleaseAndGetAddressOf());
      Product fields;
      for (const char16_t* name : {u"id", u"category", u"name", u"price", u"bids", u"time_left", u"status"}) {
        ComPtr<IXMLDOMNode> child;
        std::u16string text;
        // A selection without a match returns S_FALSE, which is a success code, hence the
        // comparison with S_OK. The text then stays empty, so a missing child and an empty one
        // look the same in the map.
        if (product->selectSingleNode(name, child.ReleaseAndGetAddressOf()) == S_OK) child->get_text(&text);
        fields[Utf16ToAnsi(name)] = Utf16ToAnsi(text);
      }
      products.push_back(fields);
    }
    return products;
  }

  std::vector<std::string> ProductIds() const {
    std::vector<std::string> ids;
    for (const Product& product : Products()) ids.push_back(product.at("id"));
    return ids;
  }

  CounterYahooSite site_;
  ComPtr<IXMLDOMDocument> document_;
  ComPtr<IXMLDOMNode> results_;
};

struct FoundCase {
  const char* what;
  std::string rows;
  std::uint32_t foundTotal;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class YahooFoundNumberTest : public YahooResultsParserTest, public testing::WithParamInterface<FoundCase> {};

TEST_P(YahooFoundNumberTest, ReadsTheNumberInBoldAfterFound) {
  // Without the reset at the start of a parse, the cases that expect 0 would still see 999.
  site_.SetFoundTotal(999);
  EXPECT_TRUE(Parse(Page(GetParam().rows)));
  EXPECT_EQ(site_.FoundTotal(), GetParam().foundTotal);
}

// A number ends at its first non-digit, so "1,234" gives 1. A row with an item link is not
// searched for "Found ", so the 9 is ignored and a lot row between two found rows leaves the total
// alone. The largest 32-bit value, 4294967295, stands in for a count that does not fit.
const FoundCase kFoundCases[] = {
    {"plain number", FoundRow("57"), 57},
    {"thousands comma ends the number", FoundRow("1,234"), 1},
    {"no bold end", "<tr><td>Found 57 items</td></tr>", 0},
    {"no number", FoundRow("many"), 0},
    {"no found row", Row("1234"), 0},
    {"found without its space", "<tr><td>Found<b>57</b></td></tr>", 0},
    {"last row wins", FoundRow("10") + Row("1234") + FoundRow("20"), 20},
    {"a row with a link is a result row only", Row("1234", {"Found <b>9</b>"}), 0},
    {"a negative count is no count", FoundRow("-5"), 0},
    {"a count beyond the counter saturates", FoundRow("99999999999"), 4294967295u},
};

INSTANTIATE_TEST_SUITE_P(Rows, YahooFoundNumberTest, testing::ValuesIn(kFoundCases),
                         [](const testing::TestParamInfo<FoundCase>& info) { return std::to_string(info.index); });

TEST_F(YahooResultsParserTest, MergesEachResultRowWithItsCellsAndCategory) {
  EXPECT_TRUE(Parse(Page(FoundRow("2") + Row("1234567", {"Old lamp", "$12.50", "3", "2 days"}, "?category=2001") +
                         Row("7654321", {"Chair", "$5", "0", "1 hour"}))));
  // The found row is not counted as a record. The parser sets no status itself; that field comes
  // from merging the lot. The second link has no "category=", so its category is empty.
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0], (Product{{"id", "1234567"},
                                  {"category", "2001"},
                                  {"name", "Old lamp"},
                                  {"price", "$12.50"},
                                  {"bids", "3"},
                                  {"time_left", "2 days"},
                                  {"status", "new"}}));
  EXPECT_EQ(products[1].at("category"), "");
  EXPECT_EQ(products[1].at("name"), "Chair");
  EXPECT_EQ(site_.RecordsSeen(), 2u);
  EXPECT_EQ(site_.FoundTotal(), 2u);
}

TEST_F(YahooResultsParserTest, SkipsAnEnclosingRowAndReadsTheRowsInside) {
  // 130 characters push the first link past the 120 limit, so the outer row is skipped uncounted.
  // Were it taken, it would claim item 111, and the inner row of 111 would then be dropped as a
  // repeat.
  const std::string padding(130, 'x');
  const std::string inner = "<table>" + Row("111") + Row("222") + "</table>";
  EXPECT_TRUE(Parse(Page("<tr><td>" + padding + inner + "</td></tr>")));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 2u);
  // Taken as a result row, the enclosing row would give the first lot its cells.
  EXPECT_EQ(products[0].at("id"), "111");
  EXPECT_EQ(products[0].at("name"), "Title");
  EXPECT_EQ(products[1].at("id"), "222");
  EXPECT_EQ(site_.RecordsSeen(), 2u);
}

TEST_F(YahooResultsParserTest, ConsecutiveRowsOfOneItemGiveOneLot) {
  EXPECT_TRUE(Parse(Page(Row("111") + Row("111") + Row("222") + Row("111"))));
  const std::vector<Product> products = Products();
  // Each row is compared with the item taken just before it: the second 111 is dropped, while the
  // last one follows 222 and is merged into the existing product. Three rows are counted for two
  // products.
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0].at("id"), "111");
  // Not consecutive: merged again, so the product was updated.
  EXPECT_EQ(products[0].at("status"), "updated");
  EXPECT_EQ(site_.RecordsSeen(), 3u);
}

struct ItemNumberCase {
  const char* what;
  std::string rows;
  std::vector<std::string> ids;
  std::uint32_t counted;
};

class YahooItemNumberTest : public YahooResultsParserTest, public testing::WithParamInterface<ItemNumberCase> {};

TEST_P(YahooItemNumberTest, TakesTheTextUpToTheFirstQuestionMark) {
  EXPECT_TRUE(Parse(Page(GetParam().rows)));
  EXPECT_EQ(ProductIds(), GetParam().ids);
  EXPECT_EQ(site_.RecordsSeen(), GetParam().counted);
}

// A number of 20 characters is skipped before the counter moves. Without a "?" the number is
// empty: at the start of a page that equals the initial previous number, so the row passes for a
// repeat, but after 111 it differs and gives a lot with an empty id.
const ItemNumberCase kItemNumberCases[] = {
    {"19 characters are accepted", Row(std::string(19, '7')), {std::string(19, '7')}, 1},
    {"20 characters are skipped uncounted", Row(std::string(20, '7')) + Row("1"), {"1"}, 1},
    {"no question mark at the start of the page", Row("111", {"T"}, ""), {}, 0},
    {"no question mark after another item", Row("111") + Row("222", {"T"}, ""), {"111", ""}, 2},
};

INSTANTIATE_TEST_SUITE_P(Links, YahooItemNumberTest, testing::ValuesIn(kItemNumberCases),
                         [](const testing::TestParamInfo<ItemNumberCase>& info) { return std::to_string(info.index); });

struct LimitCase {
  std::uint32_t recordsSeen;
  std::uint32_t recordLimit;
  std::size_t merged;
};

class YahooRecordLimitTest : public YahooResultsParserTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(YahooRecordLimitTest, MergesARowThenStopsOnceTheCounterReachesTheLimit) {
  site_.SetCounters(GetParam().recordsSeen, GetParam().recordLimit);
  std::string rows;
  for (int i = 1; i <= 8; ++i) rows += Row(std::to_string(i));
  EXPECT_TRUE(Parse(Page(rows)));
  EXPECT_EQ(Products().size(), GetParam().merged);
  EXPECT_EQ(site_.RecordsSeen(), GetParam().recordsSeen + GetParam().merged);
}

// The limit is tested after a row is merged, so a page gives one lot even when the counter already
// stands at the limit (10 of 10, or 0 of 0). From 95 with a limit of 100, five rows fit.
INSTANTIATE_TEST_SUITE_P(Limits, YahooRecordLimitTest,
                         testing::Values(LimitCase{95, 100, 5}, LimitCase{10, 10, 1}, LimitCase{0, 0, 1},
                                         LimitCase{0, 200, 8}));

TEST_F(YahooResultsParserTest, FewerCellsLeaveFieldsEmptyAndAFifthIsIgnored) {
  // Cells map to name, price, bids and time_left by position, so a fifth has no field to go to.
  EXPECT_TRUE(Parse(Page(Row("1", {"Short", "$2"}) + Row("2", {"Long", "$3", "4", "5h", "extra"}))));
  const std::vector<Product> products = Products();
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0].at("price"), "$2");
  EXPECT_EQ(products[0].at("bids"), "");
  EXPECT_EQ(products[0].at("time_left"), "");
  EXPECT_EQ(products[1].at("time_left"), "5h");
}

TEST_F(YahooResultsParserTest, ACategoryAfterTheFirstLinkEndIsNotTaken) {
  const std::string row = "<tr><td><a href=\"" + std::string(kItemPage) +
                          "333?x=1\">T</a> <a href=\"http://other.example/?category=55\">C</a></td></tr>";
  // The category must start before the first link end; here that end closes the item link, ahead
  // of "category=".
  EXPECT_TRUE(Parse(Page(row)));
  ASSERT_EQ(Products().size(), 1u);
  EXPECT_EQ(Products()[0].at("category"), "");
}

TEST_F(YahooResultsParserTest, WithoutADocumentReadsNothing) {
  site_.SetFoundTotal(7);
  // The total is reset before the document is checked, so the stale 7 is gone even though the
  // parse fails.
  EXPECT_FALSE(site_.ParseResultsPage(nullptr, results_.Get()));
  EXPECT_EQ(site_.FoundTotal(), 0u);
}

TEST_F(YahooResultsParserTest, AFailingTextReadEndsThePageAndKeepsWhatWasMerged) {
  bool read = true;
  {
    // The fifth text read is the first cell of the second row.
    ScopedFailure fifthText("IHTMLElement::get_innerText", E_FAIL, 4, 1);
    read = Parse(Page(FoundRow("3") + Row("1") + Row("2") + Row("3")));
  }
  EXPECT_FALSE(read);
  // The second lot had its id set but was not merged yet, and the counter moves only after a row's
  // cells are read, so both stay at one.
  EXPECT_EQ(ProductIds(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(site_.RecordsSeen(), 1u);
  EXPECT_EQ(site_.FoundTotal(), 3u);
}

TEST_F(YahooResultsParserTest, AFailingMarkupReadEndsThePage) {
  bool read = true;
  {
    ScopedFailure secondRow("IHTMLElement::get_innerHTML", E_FAIL, 1, 1);
    read = Parse(Page(Row("1") + Row("2")));
  }
  EXPECT_FALSE(read);
  EXPECT_EQ(ProductIds(), (std::vector<std::string>{"1"}));
}

}  // namespace
