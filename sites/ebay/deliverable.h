// What the plug-in's exports take from the eBay site of this build.
#pragma once

#include "ebay_profile.h"
#include "results/lot_url.h"
#include "sites/ebay/ebay_site.h"

namespace korrin::deliverable {
using SearchAdapter = CEBaySite;
inline constexpr const char* kDisplayName = ebay_profile::kSiteDomainName;
inline constexpr LotUrlFormat kLotUrl{ebay_profile::kItemPageHost, "/ws/eBayISAPI.dll?ViewItem&item=", "&category="};
}  // namespace korrin::deliverable
