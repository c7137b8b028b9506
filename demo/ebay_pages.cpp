/*
 * Builds the results, advanced search and item pages of the eBay sites as HTML. The results page
 * turns the address parameters into a query, filters the lots running at the given minute, cuts
 * one page out of the matches and writes a row for each lot in it. The link in a row leads to the
 * item page, which finds the lot by its number and words its table by whether the auction has
 * ended. The site's profile supplies hosts, names and the price format, so the same code serves
 * each country.
 */
#include "demo/ebay_pages.h"

#include <algorithm>

#include "demo/html_text.h"
#include "demo/lot_format.h"
#include "demo/lot_themes.h"
#include "demo/page_numbers.h"

namespace korrin::demo {

namespace {

constexpr std::size_t kMostEchoedKeywordCharacters = 100;

// Both members are views, so the text behind them must outlive the choice. Literals do; numbers
// made at run time need an owner beside the list.
struct Choice {
  std::string_view value;
  std::string_view text;
};

constexpr Choice kKeywordModes[] = {{"1", "All of these words"}, {"2", "Any of these words"}, {"3", "Exact Phrase"}};
constexpr Choice kCountries[] = {{"1", "United States"}, {"2", "Canada"},   {"3", "United Kingdom"},
                                 {"15", "Australia"},    {"77", "Germany"}, {"71", "France"}};
constexpr Choice kUsRegions[] = {{"", "All Regions"}, {"1", "Atlanta"},     {"2", "Boston"},
                                 {"3", "Chicago"},    {"4", "Los Angeles"}, {"5", "New York"}};
constexpr Choice kUkRegions[] = {
    {"", "All Regions"}, {"51", "London"}, {"52", "Manchester"}, {"53", "Birmingham"}, {"54", "Glasgow"}};
constexpr Choice kAuRegions[] = {
    {"", "All Regions"}, {"71", "Sydney"}, {"72", "Melbourne"}, {"73", "Brisbane"}, {"74", "Perth"}};

// A site other than the two named gets the US regions. The span refers to constant arrays that
// last as long as the program.
std::span<const Choice> RegionsOf(SiteKind site) {
  switch (site) {
    case SiteKind::EbayUk:
      return kUkRegions;
    case SiteKind::EbayAu:
      return kAuRegions;
    default:
      return kUsRegions;
  }
}

std::string OptionMarkup(std::string_view value, std::string_view text, bool selected) {
  return "<option value=\"" + HtmlEscape(value) + "\"" + (selected ? " selected=\"selected\"" : "") + ">" +
         HtmlEscape(text) + "</option>\n";
}

std::string SelectMarkup(std::string_view name, std::span<const Choice> choices, std::string_view selectedValue) {
  std::string markup = "<select name=\"" + std::string(name) + "\">\n";
  for (const Choice& choice : choices) {
    // With an empty selectedValue no option is marked, and a browser then shows the first of the
    // list.
    markup += OptionMarkup(choice.value, choice.text, !selectedValue.empty() && choice.value == selectedValue);
  }
  return markup + "</select>\n";
}

// The path and ViewItem are what the site's routing looks for, and item is what EbayItemPage
// reads; a change here has to be made there as well.
std::string ItemAddress(const SiteProfile& profile, const Lot& lot) {
  return "http://" + std::string(profile.itemPageHost) + "/ws/eBayISAPI.dll?ViewItem&item=" + lot.id +
         "&category=" + std::to_string(lot.category);
}

// The item number and category go into the link unescaped: the plug-ins cut
// them out of the markup at "&" and at the closing quote.
std::string ResultRow(const SiteProfile& profile, const Lot& lot, long long clockMinute) {
  return "<tr><td></td><td><a href=\"" + ItemAddress(profile, lot) + "\">" + HtmlEscape(lot.title) + "</a></td><td>" +
         HtmlEscape(FormatPrice(profile, lot.priceCents)) + "</td><td>" + std::to_string(lot.bids) + "</td><td>" +
         FormatEbayTimeLeft(lot.endMinute - clockMinute) + "</td></tr>\n";
}

std::string EchoedKeywords(const RequestTarget& target) {
  std::string keywords = target.Decoded("satitle");
  // The cut comes after decoding and before the caller escapes the text, so it cannot split an
  // escape sequence. It shortens only what is shown: the search itself uses the keywords in full.
  if (keywords.size() > kMostEchoedKeywordCharacters) keywords.resize(kMostEchoedKeywordCharacters);
  return keywords.empty() ? std::string("all items") : keywords;
}

}  // namespace

LotQuery EbayQuery(const RequestTarget& target) {
  // This call creates the whole query, so it comes first and the category and price limits are
  // then set on its result.
  LotQuery query = KeywordsFromEbayTitle(target.Decoded("satitle"));
  query.category = ParseCategoryNumber(target.Decoded("sacategory"));
  query.lowestPriceCents = ParsePriceCents(target.Decoded("sapricelo"));
  query.highestPriceCents = ParsePriceCents(target.Decoded("sapricehi"));
  return query;
}

PageResponse EbayResultsPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target) {
  const SiteProfile& profile = ProfileOf(catalogue.Site());
  // All matches are collected before the page is cut out, because the count at the top covers
  // every page and not just this one.
  const std::vector<Lot> lots = MatchingLots(*catalogue.RunningLots(clockMinute), EbayQuery(target));
  const auto found = static_cast<long long>(lots.size());
  const long long skip = BoundedNumber(target.Decoded("sorecordstoskip"), 0, found, 0);
  // A page size of at least 1 means that a page is empty only when no lots are left after the
  // skip.
  const long long perPage =
      BoundedNumber(target.Decoded("sorecordsperpage"), 1, kEbayMostRecordsPerPage, kEbayDefaultRecordsPerPage);
  // With 250 matches, a skip of 200 and 100 per page, last is min(250, 300) = 250: the rows are
  // indexes 200 to 249 and the footer reads "Items 201 to 250 of 250".
  const long long last = std::min(found, skip + perPage);

  // The count sits in a table of its own, ahead of the results table, so that
  // no row holds both the count and an item link.
  std::string body = "<table><tr><td><b>" + std::to_string(found) + "</b> " + (found == 1 ? "item" : "items") +
                     " found for <b>" + HtmlEscape(EchoedKeywords(target)) + "</b></td></tr></table>\n";
  body += "<table>\n<tr><td></td><td>Item Title</td><td>Price</td><td>Bids</td><td>Time Left</td></tr>\n";
  for (long long index = skip; index < last; ++index) {
    // The catalogue holds a minute beyond its limits at the nearest one, so the time left must be
    // counted from that same minute to fit the lots listed.
    body += ResultRow(profile, lots[static_cast<std::size_t>(index)], ClampClockMinutes(clockMinute));
  }
  body += "</table>\n";
  // skip equals last when nothing matched or the skip reaches the end; a range such as "Items 1 to
  // 0" is then left out.
  if (skip < last) {
    body += "<p>Items " + std::to_string(skip + 1) + " to " + std::to_string(last) + " of " + std::to_string(found) +
            "</p>\n";
  }
  return HtmlPage(std::string(profile.displayName) + " Search: " + EchoedKeywords(target), body);
}

PageResponse EbayAdvancedSearchPage(const SiteProfile& profile) {
  std::vector<Choice> categories{{"", "All Categories"}};
  std::vector<std::string> categoryNumbers;
  categoryNumbers.reserve(AllLotThemes().size());
  for (const LotTheme& theme : AllLotThemes()) categoryNumbers.push_back(std::to_string(theme.ebayCategory));
  // The choices hold views into categoryNumbers, so they are made only once that vector is
  // complete. If it grew afterwards, its strings would move and the views would point at freed
  // memory.
  for (std::size_t index = 0; index < AllLotThemes().size(); ++index) {
    categories.push_back({categoryNumbers[index], AllLotThemes()[index].categoryName});
  }

  std::string body = "<h1>" + HtmlEscape(profile.displayName) + " Advanced Search</h1>\n";
  // The form is sent with GET, so its fields arrive in the address, where the results page reads
  // satitle.
  body += "<form action=\"http://" + std::string(profile.searchHost) + "/search/search.dll\" method=\"get\">\n";
  body += "<p>Keywords <input type=\"text\" name=\"satitle\"></p>\n";
  if (profile.kind != SiteKind::EbayUs) body += "<p>" + SelectMarkup("search_option", kKeywordModes, "1") + "</p>\n";
  body += "<p>Category " + SelectMarkup("category0", categories, "") + "</p>\n";
  body += "<p>Region " + SelectMarkup("region", RegionsOf(profile.kind), "") + "</p>\n";
  body += "<p>Items available to " + SelectMarkup("available_to", kCountries, profile.homeCountryValue) + "</p>\n";
  body += "<p>Items located in " + SelectMarkup("located_in", kCountries, profile.homeCountryValue) + "</p>\n";
  body += "<p><input type=\"submit\" value=\"Search\"></p>\n</form>\n";
  return HtmlPage(std::string(profile.displayName) + " Advanced Search", body);
}

PageResponse EbayItemPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target) {
  const SiteProfile& profile = ProfileOf(catalogue.Site());
  // An ended lot is still found, so a link from an older results page keeps working; a lot that
  // has not started yet is answered as not found.
  const std::optional<Lot> lot = catalogue.FindLot(target.Decoded("item"), clockMinute);
  if (!lot) return NotFoundPage();

  // The end check and the time left both use the clamped minute, so a time beyond the clock's
  // limits is measured as the limit itself.
  const long long now = ClampClockMinutes(clockMinute);
  std::string body = "<h1>" + HtmlEscape(lot->title) + "</h1>\n<table>\n";
  body += "<tr><td>Item number</td><td>" + lot->id + "</td></tr>\n";
  body += "<tr><td>Category</td><td>" + HtmlEscape(lot->categoryName) + "</td></tr>\n";
  if (lot->HasEndedAt(now)) {
    // A lot that ended without bids has no winner, so its price is labelled as the starting bid.
    body += "<tr><td>" + std::string(lot->bids > 0 ? "Winning bid" : "Starting bid") + "</td><td>" +
            HtmlEscape(FormatPrice(profile, lot->priceCents)) + "</td></tr>\n";
    body += "<tr><td>Bids</td><td>" + std::to_string(lot->bids) + "</td></tr>\n</table>\n";
    body += "<p>This auction has ended.</p>\n";
  } else {
    body += "<tr><td>Current bid</td><td>" + HtmlEscape(FormatPrice(profile, lot->priceCents)) + "</td></tr>\n";
    body += "<tr><td>Bids</td><td>" + std::to_string(lot->bids) + "</td></tr>\n";
    body += "<tr><td>Time left</td><td>" + FormatEbayTimeLeft(lot->endMinute - now) + "</td></tr>\n</table>\n";
  }
  return HtmlPage(lot->title, body);
}

}  // namespace korrin::demo
