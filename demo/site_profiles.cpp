/*
 * Keeps the fixed table of site profiles and looks entries up by kind or by host name. Results
 * refer into that table, so they stay valid for the whole run and are not to be freed.
 */
#include "demo/site_profiles.h"

namespace korrin::demo {

namespace {

const SiteProfile kProfiles[] = {
    {SiteKind::EbayUs, "search.ebay.com", "cgi.ebay.com", "eBay", "$", 100, "1", "United States"},
    {SiteKind::EbayUk, "search.ebay.co.uk", "cgi.ebay.co.uk", "eBay UK", "\u00a3", 60, "3", "United Kingdom"},
    {SiteKind::EbayAu, "search.ebay.com.au", "cgi.ebay.com.au", "eBay Australia", "AU $", 130, "15", "Australia"},
    {SiteKind::Yahoo, "search.auctions.yahoo.com", "page.auctions.yahoo.com", "Yahoo! Auctions", "$", 100, "us",
     "United States"},
};

}  // namespace

const SiteProfile& ProfileOf(SiteKind kind) {
  for (const SiteProfile& profile : kProfiles) {
    if (profile.kind == kind) return profile;
  }
  // Reached only for a kind without a table entry; the first profile is returned because a
  // reference must refer to something.
  return kProfiles[0];
}

bool IsEbay(SiteKind kind) { return kind != SiteKind::Yahoo; }

std::optional<HostMatch> FindSiteHost(std::string_view lowerCaseHost) {
  for (const SiteProfile& profile : kProfiles) {
    // An exact comparison: a capital letter or a port such as ":80" prevents a match.
    if (lowerCaseHost == profile.searchHost) return HostMatch{&profile, HostRole::Search};
    if (lowerCaseHost == profile.itemPageHost) return HostMatch{&profile, HostRole::ItemPage};
  }
  return std::nullopt;
}

}  // namespace korrin::demo
