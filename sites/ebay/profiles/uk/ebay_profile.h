// Site profile of korrin_uk, the United Kingdom eBay site. Every value in which
// the three eBay deliverables differ is here, fixed when the deliverable is
// built; the other builds' profiles hold the same names.
#pragma once

#include <array>

namespace ebay_profile {

// Shown to users and returned as the plug-in's name.
inline constexpr const char* kSiteDomainName = "eBay.co.uk";
inline constexpr const char* kSearchHost = "search.ebay.co.uk";
inline constexpr const char* kItemPageHost = "cgi.ebay.co.uk";
inline constexpr const char* kSearchOptionsHost = kSearchHost;

// Value of the extra default query pair "salistedinsite"; null: the pair is
// not part of this build's defaults.
inline constexpr const char* kListedInSite = "3";

// The keyword-mode list: no fixed entries; they come from the advanced-search
// page's "search_option" list.
inline constexpr bool kKeywordModesFromPage = true;
inline constexpr std::array<const char*, 0> kFixedKeywordModes{};

// Criteria dialog texts and geometry (dialog units).
inline constexpr const char* kFirstLocationButtonText = "Items from eBay UK";
inline constexpr const char* kPriceCaption = "PRICE RANGE (GBP)";
inline constexpr int kPriceCaptionWidth = 84;
inline constexpr int kFromLabelLeft = 81;
inline constexpr int kFromLabelWidth = 20;

}  // namespace ebay_profile
