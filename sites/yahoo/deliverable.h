// What the shared plug-in exports need to know about the Yahoo deliverable.
#pragma once

#include "results/lot_url.h"
#include "sites/yahoo/yahoo_settings.h"
#include "sites/yahoo/yahoo_site.h"

namespace korrin::deliverable {
using SearchAdapter = CYahooSite;
inline constexpr const char* kDisplayName = yahoo_settings::kDisplayName;
inline constexpr LotUrlFormat kLotUrl{yahoo_settings::kItemPageHost, "/auction/", nullptr};
}  // namespace korrin::deliverable
