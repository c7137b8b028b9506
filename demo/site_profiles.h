#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korrin::demo {

// The four sites the plug-ins are built for; each has its own catalogue.
enum class SiteKind { EbayUs, EbayUk, EbayAu, Yahoo };

inline constexpr SiteKind kAllSites[] = {SiteKind::EbayUs, SiteKind::EbayUk, SiteKind::EbayAu, SiteKind::Yahoo};

struct SiteProfile {
  SiteKind kind;
  std::string_view searchHost;
  std::string_view itemPageHost;
  std::string_view displayName;
  std::string_view currencyPrefix;  // UTF-8, put before the amount as the site shows it
  int priceScalePercent;            // scales the catalogue's base prices into the local currency
  std::string_view homeCountryValue;
  std::string_view homeCountryName;
};

const SiteProfile& ProfileOf(SiteKind kind);
bool IsEbay(SiteKind kind);

// Which site a host name belongs to, and whether it serves search or item pages.
enum class HostRole { Search, ItemPage };
struct HostMatch {
  const SiteProfile* profile;
  HostRole role;
};
std::optional<HostMatch> FindSiteHost(std::string_view lowerCaseHost);

}  // namespace korrin::demo
