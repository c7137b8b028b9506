/*
 * Turns a request's method, target and Host header into a page. Respond parses the target and
 * first serves the demo's own host names, which offer the clock; for other hosts it looks up the
 * site and the host's role, then picks the page by path. A host or path that nothing matches ends
 * in the not-found page. Site pages can only be read, and a POST is accepted solely for advancing
 * the clock.
 */
#include "demo/demo_site.h"

#include "demo/ebay_pages.h"
#include "demo/page_numbers.h"
#include "demo/request_target.h"
#include "demo/site_profiles.h"
#include "demo/yahoo_pages.h"

namespace korrin::demo {

namespace {

bool IsRead(std::string_view method) { return method == "GET" || method == "HEAD"; }

bool IsOwnHost(std::string_view host) {
  // A request that names no host at all counts as one to the demo itself.
  return host == kDemoSiteHost || host == "127.0.0.1" || host == "localhost" || host.empty();
}

PageResponse MethodNotAllowed() { return PlainText(405, "Method not allowed!\n"); }

PageResponse SearchHostPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target) {
  const SiteProfile& profile = ProfileOf(catalogue.Site());
  if (IsEbay(profile.kind)) {
    if (target.path == "/search/search.dll") return EbayResultsPage(catalogue, clockMinute, target);
    if (target.path == "/search/items/search_adv.html") return EbayAdvancedSearchPage(profile);
  } else {
    if (target.path == "/search/auc") return YahooResultsPage(catalogue, clockMinute, target);
    if (target.path == "/show/searchoptions") return YahooSearchOptionsPage();
  }
  return NotFoundPage();
}

PageResponse ItemHostPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target) {
  if (IsEbay(catalogue.Site())) {
    // ViewItem stands in the address without a value, so only its presence is tested.
    if (target.path == "/ws/eBayISAPI.dll" && target.Find("ViewItem")) {
      return EbayItemPage(catalogue, clockMinute, target);
    }
    return NotFoundPage();
  }
  constexpr std::string_view kAuctionPath = "/auction/";
  if (target.path.starts_with(kAuctionPath)) {
    // "/auction/x1" hands on "x1", and "/auction/" alone hands on an empty id. The view points
    // into target.path, which outlives the call.
    return YahooItemPage(catalogue, clockMinute, std::string_view(target.path).substr(kAuctionPath.size()));
  }
  return NotFoundPage();
}

}  // namespace

DemoSite::DemoSite(std::uint32_t seed, long long startMinutes) : clock_(startMinutes) {
  // The enum value is the index here and in CatalogueOf, so each site's value must stay below 4,
  // the size of the array.
  for (SiteKind site : kAllSites) catalogues_[static_cast<std::size_t>(site)] = std::make_unique<Catalogue>(seed, site);
}

const Catalogue& DemoSite::CatalogueOf(SiteKind site) const { return *catalogues_[static_cast<std::size_t>(site)]; }

PageResponse DemoSite::Respond(std::string_view method, std::string_view target, std::string_view hostHeader) {
  const RequestTarget parsed = ParseRequestTarget(target, hostHeader);
  if (IsOwnHost(parsed.host)) return RespondForItself(method, parsed);

  const std::optional<HostMatch> host = FindSiteHost(parsed.host);
  if (!host) return NotFoundPage();
  // Checked after the host, so a POST to an unknown host is answered as not found and one to a
  // site's host with 405.
  if (!IsRead(method)) return MethodNotAllowed();
  // One reading of the clock per page, so a page never mixes two moments.
  const long long now = clock_.Minutes();
  const Catalogue& catalogue = CatalogueOf(host->profile->kind);
  return host->role == HostRole::Search ? SearchHostPage(catalogue, now, parsed) : ItemHostPage(catalogue, now, parsed);
}

PageResponse DemoSite::RespondForItself(std::string_view method, const RequestTarget& target) {
  if (target.path == "/clock") {
    if (!IsRead(method)) return MethodNotAllowed();
    return PlainText(200, std::to_string(clock_.Minutes()));
  }
  if (target.path == "/clock/advance") {
    if (method != "POST") return MethodNotAllowed();
    const std::string* minutes = target.Find("minutes");
    // -1 marks a missing parameter and is the fallback for the number too, so the one test below
    // turns both down. A step of 0 is valid and answers the unchanged time.
    const long long step = minutes ? BoundedNumber(*minutes, -1, kMaxClockMinutes, -1) : -1;
    if (step < 0) return PlainText(400, "minutes must be a whole number of minutes, 0 or more!\n");
    return PlainText(200, std::to_string(clock_.Advance(step)));
  }
  return NotFoundPage();
}

}  // namespace korrin::demo
