// Site profile of korrin_au, the Australian eBay site. Every value in which
// the three eBay deliverables differ is here, fixed when the deliverable is
// built; the other builds' profiles hold the same names.
#pragma once

#include <array>

namespace ebay_profile {

// Shown to users and returned as the plug-in's name.
inline constexpr const char* kSiteDomainName = "eBay.com.au";
inline constexpr const char* kSearchHost = "search.ebay.com.au";
inline constexpr const char* kItemPageHost = "cgi.ebay.com.au";
inline constexpr const char* kSearchOptionsHost = kSearchHost;

// Value of the extra default query pair "salistedinsite"; null: the pair is
// not part of this build's defaults.
inline constexpr const char* kListedInSite = "15";

// The keyword-mode list: no fixed entries; they come from the advanced-search
// page's "search_option" list.
inline constexpr bool kKeywordModesFromPage = true;
inline constexpr std::array<const char*, 0> kFixedKeywordModes{};

// Criteria dialog texts and geometry (dialog units).
inline constexpr const char* kFirstLocationButtonText = "Items from eBay Australia";
inline constexpr const char* kPriceCaption = "PRICE RANGE (AU $)";
inline constexpr int kPriceCaptionWidth = 87;
inline constexpr int kFromLabelLeft = 83;
inline constexpr int kFromLabelWidth = 21;

}  // namespace ebay_profile
