/*
 * Builds the Yahoo pages: search results, search options and single lots. A results request is
 * turned into a LotQuery, the lots running at the given minute are filtered by it, and one page is
 * cut from the matches and written as table rows. The functions keep no state between calls; the
 * catalogue, the clock minute and the request come in as arguments. Text such as titles and
 * keywords passes through HtmlEscape before it enters the body.
 */
#include "demo/yahoo_pages.h"

#include <algorithm>

#include "demo/html_text.h"
#include "demo/lot_format.h"
#include "demo/lot_themes.h"
#include "demo/page_numbers.h"

namespace korrin::demo {

namespace {

constexpr std::size_t kMostEchoedKeywordCharacters = 100;
constexpr long long kMostPageNumber = 1000000;

// The item number and category go into the link unescaped: the plug-in cuts
// them out of the markup at "?" and at the closing quote.
std::string ResultRow(const SiteProfile& profile, const Lot& lot, long long clockMinute) {
  return "<tr><td><a href=\"http://" + std::string(profile.itemPageHost) + "/auction/" + lot.id +
         "?category=" + std::to_string(lot.category) + "\">" + HtmlEscape(lot.title) + "</a></td><td>" +
         HtmlEscape(FormatPrice(profile, lot.priceCents)) + "</td><td>" + std::to_string(lot.bids) + "</td><td>" +
         FormatYahooTimeLeft(lot.endMinute - clockMinute) + "</td></tr>\n";
}

std::string EchoedKeywords(const RequestTarget& target) {
  std::string keywords = target.Decoded("desc");
  // Cut before the text is escaped, so an entity such as "&amp;" cannot be split. Only the echo is
  // shortened; YahooQuery searches with the whole text.
  if (keywords.size() > kMostEchoedKeywordCharacters) keywords.resize(kMostEchoedKeywordCharacters);
  return keywords.empty() ? std::string("all items") : keywords;
}

}  // namespace

LotQuery YahooQuery(const RequestTarget& target) {
  LotQuery query = KeywordsFromYahooDescription(target.Decoded("desc"));
  query.category = ParseCategoryNumber(target.Decoded("auccat"));
  query.lowestPriceCents = ParsePriceCents(target.Decoded("aucminprice"));
  query.highestPriceCents = ParsePriceCents(target.Decoded("aucmaxprice"));
  return query;
}

PageResponse YahooResultsPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target) {
  const SiteProfile& profile = ProfileOf(SiteKind::Yahoo);
  const std::vector<Lot> lots = MatchingLots(*catalogue.RunningLots(clockMinute), YahooQuery(target));
  const auto found = static_cast<long long>(lots.size());
  const long long page = BoundedNumber(target.Decoded("apg"), 1, kMostPageNumber, 1);
  // Both ends are held to the number of matches. With 57 lots page 3 covers 50 to 57, and page 4
  // starts and ends at 57 and so has no rows. The limit on the page number keeps the product
  // small, at most 999999 * 25.
  const long long first = std::min(found, (page - 1) * kYahooRecordsPerPage);
  const long long last = std::min(found, first + kYahooRecordsPerPage);

  // The count sits in a row without any item link, ahead of the results table.
  std::string body = "<table><tr><td>Found <b>" + std::to_string(found) + "</b> " + (found == 1 ? "item" : "items") +
                     " for <b>" + HtmlEscape(EchoedKeywords(target)) + "</b></td></tr></table>\n";
  body += "<table>\n<tr><td>Item</td><td>Current Price</td><td>Bids</td><td>Time Left</td></tr>\n";
  for (long long index = first; index < last; ++index) {
    body += ResultRow(profile, lots[static_cast<std::size_t>(index)], ClampClockMinutes(clockMinute));
  }
  body += "</table>\n";
  // Rounds up, so 57 lots give 81 / 25 = 3 pages. The line is left out when the page has no rows,
  // which avoids a text like "Page 4 of 3" or "Page 1 of 0".
  const long long pages = (found + kYahooRecordsPerPage - 1) / kYahooRecordsPerPage;
  if (first < last) body += "<p>Page " + std::to_string(page) + " of " + std::to_string(pages) + "</p>\n";
  return HtmlPage("Yahoo! Auctions: " + EchoedKeywords(target), body);
}

PageResponse YahooSearchOptionsPage() {
  std::string body = "<h1>Yahoo! Auctions Search Options</h1>\n";
  body += "<form action=\"http://search.auctions.yahoo.com/search/auc\" method=\"get\">\n";
  body += "<p>Keywords <input type=\"text\" name=\"desc\"></p>\n";
  // Listed first on purpose: only the category selection feeds the criteria dialog.
  body +=
      "<p>Sort by <select name=\"sb\">\n<option value=\"desc\">Ending soonest</option>\n"
      "<option value=\"asc\">Newly listed</option>\n</select></p>\n";
  body += "<p>Category <select name=\"auccat\">\n<option value=\"\">All Categories</option>\n";
  for (const LotTheme& theme : AllLotThemes()) {
    // The value is the number that comes back as auccat and that YahooQuery turns into the
    // category filter.
    body += "<option value=\"" + std::to_string(theme.yahooCategory) + "\">" + HtmlEscape(theme.categoryName) +
            "</option>\n";
  }
  body += "</select></p>\n<p><input type=\"submit\" value=\"Search\"></p>\n</form>\n";
  return HtmlPage("Yahoo! Auctions Search Options", body);
}

PageResponse YahooItemPage(const Catalogue& catalogue, long long clockMinute, std::string_view itemId) {
  const SiteProfile& profile = ProfileOf(SiteKind::Yahoo);
  const std::optional<Lot> lot = catalogue.FindLot(itemId, clockMinute);
  // An ended lot can still be found here and gets a page of its own; only an id for which the
  // catalogue returns nothing leads to the not-found page.
  if (!lot) return NotFoundPage();

  // One clamped minute serves both the check for the end and the time left, so the two cannot
  // contradict each other on the page.
  const long long now = ClampClockMinutes(clockMinute);
  std::string body = "<h1>" + HtmlEscape(lot->title) + "</h1>\n<table>\n";
  body += "<tr><td>Auction ID</td><td>" + lot->id + "</td></tr>\n";
  body += "<tr><td>Category</td><td>" + HtmlEscape(lot->categoryName) + "</td></tr>\n";
  body += "<tr><td>" + std::string(lot->HasEndedAt(now) ? "Final price" : "Current price") + "</td><td>" +
          HtmlEscape(FormatPrice(profile, lot->priceCents)) + "</td></tr>\n";
  body += "<tr><td>Bids</td><td>" + std::to_string(lot->bids) + "</td></tr>\n";
  // The table is closed in both branches, because the running lot adds one more row first and the
  // notice for an ended lot stands below the table.
  if (lot->HasEndedAt(now)) {
    body += "</table>\n<p>This auction has ended.</p>\n";
  } else {
    body += "<tr><td>Time left</td><td>" + FormatYahooTimeLeft(lot->endMinute - now) + "</td></tr>\n</table>\n";
  }
  return HtmlPage(lot->title, body);
}

}  // namespace korrin::demo
