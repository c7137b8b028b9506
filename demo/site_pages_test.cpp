// The sites' pages as the plug-ins read them: rows of markup with tag names in
// upper case, searched for the anchors the plug-ins' parsers look for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_site.h"
#include "demo/lot_query.h"

namespace korrin::demo {
namespace {

// One result row as the readers below cut it out of the markup. The id and category come from the
// item link and the cells are in column order; id and category are empty when the link lacks the
// text that should end them.
struct ReadRow {
  std::string id;
  std::string category;
  std::vector<std::string> cells;
};

// A found of 0 means either that the page states nought or that no count was recognised, so a test
// that must tell the two apart searches the body itself.
struct ReadPage {
  long long found = 0;
  std::vector<ReadRow> rows;
};

// The search resumes behind the inserted text, so a replacement is not replaced again: "&amp;amp;"
// becomes "&amp;", not "&". The text to find must not be empty, because an empty one matches
// everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The inner markup of every row, as the plug-ins' HTML layer serialises it.
std::vector<std::string> RowMarkups(const std::string& html) {
  std::vector<std::string> rows;
  // Only a bare "<tr>" opens a row; one with attributes is passed over. Without a closing tag the
  // length runs past the end and substr takes the rest of the page.
  for (auto open = html.find("<tr>"); open != std::string::npos; open = html.find("<tr>", open + 4)) {
    const auto close = html.find("</tr>", open);
    std::string inner = html.substr(open + 4, close - open - 4);
    // The ">" is part of the pattern so that "b>" changes "<b>" and "</b>" but leaves "<br>"
    // alone. For links this reaches only the closing tag, as the opening one carries attributes
    // and is handled after the loop.
    for (std::string_view tag : {"b>", "td>", "a>"}) {
      std::string upper(tag);
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](char c) { return static_cast<char>(std::toupper(c)); });
      ReplaceAll(inner, "<" + std::string(tag), "<" + upper);
      ReplaceAll(inner, "</" + std::string(tag), "</" + upper);
    }
    ReplaceAll(inner, "<a ", "<A ");
    rows.push_back(inner);
  }
  return rows;
}

std::string CellText(std::string markup) {
  std::string text;
  bool inTag = false;
  for (char character : markup) {
    if (character == '<')
      inTag = true;
    else if (character == '>')
      inTag = false;
    else if (!inTag)
      text += character;
  }
  // The ampersand is decoded last. In the other order an escaped "&amp;#163;" would first become
  // "&#163;" and then wrongly a pound sign.
  ReplaceAll(text, "&#163;", "\xc2\xa3");
  ReplaceAll(text, "&amp;", "&");
  return text;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  // Relies on the upper-case tags made by RowMarkups; a row straight from the page would yield no
  // cells.
  for (auto open = row.find("<TD>"); open != std::string::npos; open = row.find("<TD>", open + 4)) {
    cells.push_back(CellText(row.substr(open + 4, row.find("</TD>", open) - open - 4)));
  }
  return cells;
}

// Stops at the first character that is not a digit, so "12 bids" gives 12. Text without a leading
// number gives 0, and a number too large stops at the limit of long.
long long LeadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::string CategoryAfter(const std::string& link) {
  const auto at = link.find("category=");
  const auto end = link.find("\">");
  // "category=" is 9 characters long, so the value starts at at + 9 and runs to the quote that
  // closes the link: category=625"> gives "625". A tag end found before the value yields an empty
  // category.
  if (at == std::string::npos || end == std::string::npos || end < at + 9) return {};
  return link.substr(at + 9, end - at - 9);
}

// Reads the rows in three stages: the count row, then everything up to and including the header
// row, then the items. An item link ahead of the header is ignored.
ReadPage ReadEbayPage(const std::string& html) {
  ReadPage page;
  bool headerSeen = false;
  for (const std::string& row : RowMarkups(html)) {
    const auto foundFor = row.find("found for");
    // Once a count above 0 is known, a later row containing "found for", such as one with those
    // words in a title, is treated like any other row.
    if (page.found == 0 && foundFor != std::string::npos) {
      // The count stands just before the words. In "<B>123456</B> items found for" the tags and "
      // items " take 14 of the 20 characters, which leaves room for six digits.
      const std::string window = row.substr(foundFor < 20 ? 0 : foundFor - 20);
      // Signed positions turn a missing tag into -1, so without a closing tag the comparison below
      // fails and the count stays 0.
      const long long open = static_cast<long long>(window.find("<B>"));
      const long long close = static_cast<long long>(window.find("</B>"));
      if (close >= open + 3) page.found = LeadingNumber(window.substr(open + 3, close - open - 3));
      continue;
    }
    if (!headerSeen) {
      headerSeen = row.find(">Item Title<") != std::string::npos;
      continue;
    }
    const auto item = row.find("item=");
    if (item == std::string::npos) continue;
    const std::string link = row.substr(item);
    // The id lies between "item=", which is 5 characters long, and the next ampersand. Without an
    // ampersand the row is kept with an empty id, so that a test comparing ids fails instead of
    // missing the row.
    const auto ampersand = link.find('&');
    page.rows.push_back(
        {ampersand == std::string::npos ? "" : link.substr(5, ampersand - 5), CategoryAfter(link), Cells(row)});
  }
  return page;
}

constexpr std::string_view kYahooItemPrefix = "http://page.auctions.yahoo.com/auction/";

// Needs no header stage as the eBay reader does: a row with an item link is a lot, and a row
// without one can only supply the count.
ReadPage ReadYahooPage(const std::string& html) {
  ReadPage page;
  for (const std::string& row : RowMarkups(html)) {
    const auto prefix = row.find(kYahooItemPrefix);
    if (prefix == std::string::npos) {
      if (const auto found = row.find("Found "); found != std::string::npos) {
        const std::string text = row.substr(found);
        const auto close = text.find("</B>");
        // "Found <B>" is 9 characters long. For "Found <B>57</B>" the closing tag is at 11, so two
        // characters from position 9 are read and give 57.
        page.found = close == std::string::npos || close < 9 ? 0 : LeadingNumber(text.substr(9, close - 9));
      }
      continue;
    }
    // The link must begin within the first 120 characters of the row's markup; a row whose link
    // starts later is dropped, and the tests would see it as a missing lot.
    if (prefix >= 120) continue;
    const std::string link = row.substr(prefix);
    const auto question = link.find('?');
    page.rows.push_back(
        {question == std::string::npos ? "" : link.substr(kYahooItemPrefix.size(), question - kYahooItemPrefix.size()),
         CategoryAfter(link), Cells(row)});
  }
  return page;
}

// GoogleTest builds a new fixture for each test, so every test gets its own site and a clock moved
// in one does not affect the next.
class SitePages : public ::testing::Test {
 protected:
  SitePages() : site_(2024, 0) {}

  // Passes an empty host header, so the address must be absolute and name the site's host itself.
  PageResponse Get(const std::string& address) { return site_.Respond("GET", address, ""); }

  // The query is appended directly to "GetResult", so it must be empty or start with "&". A wrong
  // status is recorded but the body is still read, and the test goes on.
  ReadPage EbayPage(const std::string& host, const std::string& query) {
    const PageResponse response = Get("http://" + host + "/search/search.dll?GetResult" + query);
    EXPECT_EQ(response.status, 200);
    return ReadEbayPage(response.body);
  }

  ReadPage YahooPage(const std::string& query) {
    const PageResponse response = Get("http://search.auctions.yahoo.com/search/auc?sb=desc" + query);
    EXPECT_EQ(response.status, 200);
    return ReadYahooPage(response.body);
  }

  // Uses the count stated by the page, not the number of rows, so it covers matches beyond the
  // first page too.
  long long EbayCount(const std::string& query) { return EbayPage("search.ebay.com", query).found; }

  // The expected side of the comparisons: ids taken from the catalogue without going through any
  // markup, in the order of the lots. The clock is read at the call, so call it again after moving
  // the clock.
  std::vector<std::string> RunningIds(SiteKind kind, const LotQuery& query = {}) {
    std::vector<std::string> ids;
    for (const Lot& lot : MatchingLots(*site_.CatalogueOf(kind).RunningLots(site_.Clock().Minutes()), query)) {
      ids.push_back(lot.id);
    }
    return ids;
  }

  DemoSite site_;
};

struct EbayHost {
  SiteKind kind;
  const char* searchHost;
  const char* itemHost;
  const char* currency;
};

// GoogleTest finds this by argument-dependent lookup and names the host in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const EbayHost& host, std::ostream* out) { *out << host.searchHost; }

class EbayResultPages : public SitePages, public ::testing::WithParamInterface<EbayHost> {};

TEST_P(EbayResultPages, PagesBySkippedRecordsAndStatesTheWholeCount) {
  const std::vector<std::string> expected = RunningIds(GetParam().kind);
  // More than 200 lots make at least three pages of 100, so a page in the middle is tested as well
  // as the first and last.
  ASSERT_GT(expected.size(), 200u);

  std::vector<std::string> seen;
  // The bound lies 100 past the end so that one empty page is requested too. With 250 lots the
  // offsets are 0, 100, 200 and 300, and the page at 300 must still state 250.
  for (long long skip = 0; skip < static_cast<long long>(expected.size()) + 100; skip += 100) {
    const ReadPage page =
        EbayPage(GetParam().searchHost, "&sorecordsperpage=100&sorecordstoskip=" + std::to_string(skip));
    EXPECT_EQ(page.found, static_cast<long long>(expected.size()));
    // The inner minimum keeps the unsigned subtraction from wrapping. With 250 lots and an offset
    // of 300 it gives 250 - 250 = 0 rows; without it the result would be a huge number, cut to
    // 100.
    EXPECT_EQ(page.rows.size(),
              std::min<std::size_t>(100, expected.size() - std::min<std::size_t>(skip, expected.size())));
    for (const ReadRow& row : page.rows) seen.push_back(row.id);
  }
  // Comparing whole lists also catches a lot that is repeated, lost or out of order where two
  // pages meet.
  EXPECT_EQ(seen, expected);

  // An odd offset starts at that record.
  const ReadPage shifted = EbayPage(GetParam().searchHost, "&sorecordsperpage=100&sorecordstoskip=37");
  ASSERT_FALSE(shifted.rows.empty());
  EXPECT_EQ(shifted.rows.front().id, expected[37]);
}

TEST_P(EbayResultPages, RowsCarryTheSiteItemLinkCategoryAndCells) {
  const PageResponse response = Get(std::string("http://") + GetParam().searchHost + "/search/search.dll?GetResult");
  EXPECT_NE(response.body.find("found for"), std::string::npos);
  EXPECT_NE(response.body.find("Item Title"), std::string::npos);
  EXPECT_NE(response.body.find(std::string("http://") + GetParam().itemHost + "/ws/eBayISAPI.dll?ViewItem&item="),
            std::string::npos);

  const ReadPage page = ReadEbayPage(response.body);
  ASSERT_FALSE(page.rows.empty());
  for (const ReadRow& row : page.rows) {
    // Must be an ASSERT, because the checks below index the cells up to number 4.
    ASSERT_EQ(row.cells.size(), 5u);
    EXPECT_FALSE(row.category.empty());
    EXPECT_FALSE(row.cells[1].empty());
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(row.cells[2].rfind(GetParam().currency, 0), 0u) << row.cells[2];
    EXPECT_GE(LeadingNumber(row.cells[3]), 0);
    EXPECT_EQ(row.cells[4].back(), 'm') << row.cells[4];
  }
}

// The pound sign is given as its two UTF-8 bytes, the same form into which CellText decodes
// "&#163;".
INSTANTIATE_TEST_SUITE_P(
    Sites, EbayResultPages,
    ::testing::Values(EbayHost{SiteKind::EbayUs, "search.ebay.com", "cgi.ebay.com", "$"},
                      EbayHost{SiteKind::EbayUk, "search.ebay.co.uk", "cgi.ebay.co.uk", "\xc2\xa3"},
                      EbayHost{SiteKind::EbayAu, "search.ebay.com.au", "cgi.ebay.com.au", "AU $"}));

TEST_F(SitePages, EbayKeywordFormsOfTheSearchAddressAreHonoured) {
  const long long canon = EbayCount("&satitle=canon");
  const long long nikon = EbayCount("&satitle=nikon");
  ASSERT_GT(canon, 0);
  ASSERT_GT(nikon, 0);
  // The value decodes to "(canon,nikon)", which asks for either word. The plain sum is right only
  // while no lot matches both words, and the next check, where both are required, confirms that.
  EXPECT_EQ(EbayCount("&satitle=%28canon%2cnikon%29"), canon + nikon);
  EXPECT_EQ(EbayCount("&satitle=canon+nikon"), 0);

  const ReadPage phrase = EbayPage("search.ebay.com", "&satitle=%22apple+ipod+nano%22");
  ASSERT_FALSE(phrase.rows.empty());
  for (const ReadRow& row : phrase.rows) EXPECT_NE(row.cells[1].find("Apple iPod Nano"), std::string::npos);
  // Loose words in any order must match at least the lots that the exact phrase matches, while the
  // reversed phrase below matches none.
  EXPECT_LE(phrase.found, EbayCount("&satitle=nano+apple"));
  EXPECT_EQ(EbayCount("&satitle=%22nano+apple%22"), 0);
}

TEST_F(SitePages, CategoryAndPriceRangeNarrowTheResults) {
  const ReadPage ebay = EbayPage("search.ebay.com", "&sacategory=625&sapricelo=50&sapricehi=150");
  ASSERT_FALSE(ebay.rows.empty());
  EXPECT_LT(ebay.found, EbayCount(""));
  for (const ReadRow& row : ebay.rows) {
    EXPECT_EQ(row.category, "625");
    const auto cents = ParsePriceCents(row.cells[2]);
    ASSERT_TRUE(cents);
    // The address gives whole currency units and the comparison is in cents, so 50 to 150 becomes
    // 5000 to 15000, both ends included.
    EXPECT_GE(*cents, 5000);
    EXPECT_LE(*cents, 15000);
  }

  const ReadPage yahoo = YahooPage("&auccat=24100&aucminprice=100&aucmaxprice=400.50");
  ASSERT_FALSE(yahoo.rows.empty());
  for (const ReadRow& row : yahoo.rows) {
    EXPECT_EQ(row.category, "24100");
    // The price is cell 1 on a Yahoo row but cell 2 on an eBay row.
    const auto cents = ParsePriceCents(row.cells[1]);
    ASSERT_TRUE(cents);
    EXPECT_GE(*cents, 10000);
    EXPECT_LE(*cents, 40050);
  }
}

TEST_F(SitePages, ASearchWithoutMatchesStillStatesANoughtCount) {
  const PageResponse ebay = Get("http://search.ebay.com/search/search.dll?GetResult&satitle=zzqqxx");
  // Searched in the raw body, hence the lower-case tags. The reader's count would not do here, as
  // it is also 0 when no count was found.
  EXPECT_NE(ebay.body.find("<b>0</b> items found for"), std::string::npos);
  EXPECT_EQ(ebay.body.find("item="), std::string::npos);

  const PageResponse yahoo = Get("http://search.auctions.yahoo.com/search/auc?sb=desc&desc=zzqqxx&apg=1");
  EXPECT_NE(yahoo.body.find("Found <b>0</b>"), std::string::npos);
  EXPECT_TRUE(ReadYahooPage(yahoo.body).rows.empty());
}

TEST_F(SitePages, YahooPagesByPageNumberTwentyFiveRowsAPage) {
  const std::vector<std::string> expected = RunningIds(SiteKind::Yahoo);
  // Rounds up: 51 lots give 75 / 25 = 3 pages. The loop then asks for one page more, which must be
  // empty but still state the full count.
  const long long pages = (static_cast<long long>(expected.size()) + 24) / 25;
  std::vector<std::string> seen;
  for (long long page = 1; page <= pages + 1; ++page) {
    const ReadPage read = YahooPage("&apg=" + std::to_string(page));
    EXPECT_EQ(read.found, static_cast<long long>(expected.size()));
    EXPECT_LE(read.rows.size(), 25u);
    if (page < pages) {
      EXPECT_EQ(read.rows.size(), 25u);
    }
    if (page > pages) {
      EXPECT_TRUE(read.rows.empty());
    }
    for (const ReadRow& row : read.rows) {
      ASSERT_EQ(row.cells.size(), 4u);
      EXPECT_FALSE(row.category.empty());
      EXPECT_EQ(row.cells[1].rfind("$", 0), 0u);
      seen.push_back(row.id);
    }
  }
  EXPECT_EQ(seen, expected);

  const ReadPage garbled = YahooPage("&apg=first");
  ASSERT_FALSE(garbled.rows.empty());
  // A page number that is not a number falls back to the first page.
  EXPECT_EQ(garbled.rows.front().id, expected.front());
}

TEST_F(SitePages, YahooKeywordsAskForAllWords) {
  const ReadPage page = YahooPage("&desc=fender+guitar&apg=1");
  ASSERT_FALSE(page.rows.empty());
  LotQuery query = KeywordsFromYahooDescription("fender guitar");
  // The expected query comes from the same keyword parser that the page uses, so this compares
  // only the filtering and the count. The title check below is the independent one.
  EXPECT_EQ(page.found, static_cast<long long>(RunningIds(SiteKind::Yahoo, query).size()));
  for (const ReadRow& row : page.rows) EXPECT_NE(row.cells[0].find("Fender"), std::string::npos);
}

TEST_F(SitePages, MovingTheClockClosesListsAndEndsItemPages) {
  const std::vector<std::string> before = RunningIds(SiteKind::EbayUs);
  // The reply to an advance is the new clock reading, which is 240 because the clock starts at 0.
  EXPECT_EQ(site_.Respond("POST", "/clock/advance?minutes=240", "127.0.0.1").body, "240");
  const ReadPage after = EbayPage("search.ebay.com", "&sorecordsperpage=200");
  ASSERT_EQ(after.found, static_cast<long long>(RunningIds(SiteKind::EbayUs).size()));

  std::set<std::string> afterIds;
  for (const ReadRow& row : after.rows) afterIds.insert(row.id);
  std::vector<std::string> gone;
  for (const std::string& id : before) {
    // An id can be missing because its lot ended or because it lies beyond the one page fetched,
    // so the first lot's item page is checked separately below.
    if (afterIds.count(id) == 0) gone.push_back(id);
  }
  ASSERT_FALSE(gone.empty());
  const std::set<std::string> beforeIds(before.begin(), before.end());
  // At least one listed lot must be new, which shows that lots open as well as close when time
  // passes.
  EXPECT_TRUE(
      std::any_of(afterIds.begin(), afterIds.end(), [&](const std::string& id) { return beforeIds.count(id) == 0; }));

  // The first page lists the soonest-ending lots, so a lot gone from it ended.
  const PageResponse endedPage =
      Get("http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=" + before.front() + "&category=1");
  // An ended lot keeps its page with status 200; only the text tells that it is over.
  EXPECT_EQ(endedPage.status, 200);
  EXPECT_NE(endedPage.body.find("This auction has ended."), std::string::npos);
}

TEST_F(SitePages, ItemPagesShowRunningLotsAndRefuseUnknownOnes) {
  // Copied out of the list, so the lot can still be used after the list returned by the call is
  // gone.
  const Lot ebayLot = site_.CatalogueOf(SiteKind::EbayUk).RunningLots(0)->back();
  const PageResponse ebay = Get("http://cgi.ebay.co.uk/ws/eBayISAPI.dll?ViewItem&item=" + ebayLot.id +
                                "&category=" + std::to_string(ebayLot.category));
  EXPECT_EQ(ebay.status, 200);
  EXPECT_NE(ebay.body.find(ebayLot.id), std::string::npos);
  EXPECT_EQ(ebay.body.find("has ended"), std::string::npos);
  EXPECT_EQ(Get("http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=" + ebayLot.id).status,
            404);  // another site's
  // An item number alone is not enough; without the ViewItem key the address is unknown.
  EXPECT_EQ(Get("http://cgi.ebay.co.uk/ws/eBayISAPI.dll?item=" + ebayLot.id).status, 404);

  const Lot yahooLot = site_.CatalogueOf(SiteKind::Yahoo).RunningLots(0)->back();
  const PageResponse yahoo = Get("http://page.auctions.yahoo.com/auction/" + yahooLot.id);
  EXPECT_EQ(yahoo.status, 200);
  EXPECT_NE(yahoo.body.find(yahooLot.id), std::string::npos);
  EXPECT_EQ(Get("http://page.auctions.yahoo.com/auction/nothing").status, 404);

  // The clock is still at 0, so this sets it to exactly the end minute, and a lot counts as ended
  // from that minute on.
  site_.Clock().Advance(yahooLot.endMinute);
  EXPECT_NE(Get("http://page.auctions.yahoo.com/auction/" + yahooLot.id).body.find("This auction has ended."),
            std::string::npos);
}

// Returns the list from its opening tag up to its closing one, or empty text when there is none.
// The advanced search test uses the empty result to check that a list is absent.
std::string SelectMarkup(const std::string& html, const std::string& name) {
  const auto open = html.find("<select name=\"" + name + "\">");
  if (open == std::string::npos) return {};
  return html.substr(open, html.find("</select>", open) - open);
}

std::size_t Occurrences(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  // Moves on by one character, so overlapping matches would count separately: "aa" occurs twice in
  // "aaa". "<option" does not match "</option>", so each entry counts once.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(SitePages, EbayAdvancedSearchPagesHoldTheListsTheDialogReads) {
  const struct {
    const char* host;
    bool keywordModes;
    const char* homeCountry;
  } sites[] = {{"search.ebay.com", false, "1"}, {"search.ebay.co.uk", true, "3"}, {"search.ebay.com.au", true, "15"}};
  for (const auto& site : sites) {
    SCOPED_TRACE(site.host);
    const PageResponse page = Get(std::string("http://") + site.host + "/search/items/search_adv.html");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(!SelectMarkup(page.body, "search_option").empty(), site.keywordModes);
    EXPECT_GE(Occurrences(SelectMarkup(page.body, "category0"), "<option"), 5u);
    EXPECT_GE(Occurrences(SelectMarkup(page.body, "region"), "<option"), 3u);
    for (const char* list : {"available_to", "located_in"}) {
      const std::string select = SelectMarkup(page.body, list);
      EXPECT_GE(Occurrences(select, "<option"), 3u);
      EXPECT_EQ(Occurrences(select, " selected="), 1u);
      // The closing quote belongs to the pattern, so that the value "1" is not satisfied by a
      // selected "15".
      EXPECT_NE(select.find(std::string("value=\"") + site.homeCountry + "\" selected"), std::string::npos);
    }
  }
}

TEST_F(SitePages, YahooSearchOptionsHoldTheCategoryListAfterAnotherList) {
  const PageResponse page = Get("http://search.auctions.yahoo.com/show/searchoptions");
  ASSERT_EQ(page.status, 200);
  const std::string categories = SelectMarkup(page.body, "auccat");
  EXPECT_GE(Occurrences(categories, "<option"), 5u);
  EXPECT_NE(categories.find("value=\"24100\""), std::string::npos);
  // Another list comes first, so a reader that took the page's first selection instead of the one
  // named auccat would get the wrong entries.
  EXPECT_LT(page.body.find("<select"), page.body.find("<select name=\"auccat\">"));
}

TEST_F(SitePages, RoutesByHostPathAndMethod) {
  const struct {
    const char* method;
    const char* target;
    const char* hostHeader;
    int status;
    const char* body;
  } cases[] = {
      {"GET", "http://www.example.com/", "", 404, nullptr},
      {"GET", "http://search.ebay.com/nothing/here", "", 404, nullptr},
      {"GET", "http://search.ebay.com/show/searchoptions", "", 404, nullptr},
      {"GET", "http://search.auctions.yahoo.com/search/search.dll?GetResult", "", 404, nullptr},
      {"POST", "http://search.ebay.com/search/search.dll?GetResult", "", 405, nullptr},
      {"HEAD", "http://search.ebay.com/search/search.dll?GetResult", "", 200, nullptr},
      {"GET", "/search/search.dll?GetResult", "search.ebay.com", 200, nullptr},
      {"GET", "http://korrin-demo-site/clock", "", 200, "0"},
      {"POST", "http://korrin-demo-site/clock/advance?minutes=15", "", 200, "15"},
      {"POST", "/clock/advance?minutes=5", "127.0.0.1:4321", 200, "20"},
      {"POST", "/clock/advance?minutes=0", "localhost", 200, "20"},
      {"GET", "/clock/advance?minutes=5", "127.0.0.1", 405, nullptr},
      {"POST", "/clock/advance?minutes=-5", "127.0.0.1", 400, nullptr},
      {"POST", "/clock/advance?minutes=soon", "127.0.0.1", 400, nullptr},
      {"POST", "/clock/advance", "127.0.0.1", 400, nullptr},
      {"POST", "/clock/advance?minutes=99999999999999999999", "127.0.0.1", 200, nullptr},
      {"GET", "/elsewhere", "127.0.0.1", 404, nullptr},
  };
  // All cases share one site and run in order, so the clock readings build on each other: 15, then
  // 15 + 5 = 20, then 20 + 0 = 20. Moving or adding an advance changes the bodies expected after
  // it. A null body is not compared.
  for (const auto& routeCase : cases) {
    SCOPED_TRACE(std::string(routeCase.method) + " " + routeCase.target);
    const PageResponse response = site_.Respond(routeCase.method, routeCase.target, routeCase.hostHeader);
    EXPECT_EQ(response.status, routeCase.status);
    if (routeCase.body) {
      EXPECT_EQ(response.body, routeCase.body);
    }
  }
  // The oversized advance was answered with 200 and left the clock at its upper limit, and the
  // refused requests did not move it.
  EXPECT_EQ(site_.Clock().Minutes(), kMaxClockMinutes);
}

TEST_F(SitePages, OddQueriesGetAPageNotACrash) {
  std::string everyByte;
  // Starts at 1 to leave out the null character. The text holds "&", "=", "%" and "#" unescaped,
  // so it also upsets the splitting of the query.
  for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const std::string queries[] = {
      "&satitle=" + std::string(6000, 'a'),
      "&satitle=" + std::string(3000, '+') + "%28%29%22%22%2c%2c",
      "&satitle=" + everyByte,
      "&satitle=%",
      "&sorecordstoskip=-5&sorecordsperpage=0",
      "&sorecordstoskip=99999999999999999999999&sorecordsperpage=-99999999999999999999",
      "&sapricelo=abc&sapricehi=&sacategory=x",
      "&sapricelo=100&sapricehi=5",
      "&&&===&=&satitle",
  };
  // Both sites get each query, although most of the keys are eBay's; to the Yahoo page those are
  // unknown keys, which must not disturb it.
  for (const std::string& query : queries) {
    // Shortened because some queries are thousands of characters long.
    SCOPED_TRACE(query.substr(0, 80));
    const PageResponse ebay = Get("http://search.ebay.com/search/search.dll?GetResult" + query);
    EXPECT_EQ(ebay.status, 200);
    EXPECT_NE(ebay.body.find("found for"), std::string::npos);
    const PageResponse yahoo = Get("http://search.auctions.yahoo.com/search/auc?sb=desc" + query);
    EXPECT_EQ(yahoo.status, 200);
    EXPECT_NE(yahoo.body.find("Found <b>"), std::string::npos);
  }
  EXPECT_EQ(Get("http://search.auctions.yahoo.com/search/auc?apg=-3").status, 200);
  EXPECT_EQ(Get("http://search.auctions.yahoo.com/search/auc?apg=99999999999999999999").status, 200);
  EXPECT_EQ(Get("http://page.auctions.yahoo.com/auction/" + everyByte).status, 404);
}

TEST_F(SitePages, KeywordsAreEchoedAsTextNotMarkup) {
  const PageResponse page = Get("http://search.ebay.com/search/search.dll?GetResult&satitle=%3Cscript%3E%22%26");
  EXPECT_EQ(page.body.find("<script>"), std::string::npos);
  // The keywords decode to <script>"& and all four special characters must come back as entities.
  EXPECT_NE(page.body.find("&lt;script&gt;&quot;&amp;"), std::string::npos);
}

}  // namespace
}  // namespace korrin::demo
