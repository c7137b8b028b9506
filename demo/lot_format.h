#pragma once

#include <string>

#include "demo/site_profiles.h"

namespace korrin::demo {

// "$12.50", "£12.50", "AU $12.50": UTF-8 plain text.
std::string FormatPrice(const SiteProfile& profile, long long cents);

// eBay's time left: "2d 4h 10m", "4h 10m", "10m".
std::string FormatEbayTimeLeft(long long minutes);

// Yahoo's time left: "2 days", "1 day", "5 hours", "25 mins".
std::string FormatYahooTimeLeft(long long minutes);

}  // namespace korrin::demo
