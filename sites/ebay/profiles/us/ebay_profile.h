// Site profile of korrin_us, the United States eBay site. Every value in which
// the three eBay deliverables differ is here, fixed when the deliverable is
// built; the other builds' profiles hold the same names.
#pragma once

#include <array>
#include <string_view>

namespace ebay_profile {

// Shown to users and returned as the plug-in's name.
inline constexpr const char* kSiteDomainName = "eBay.com";
inline constexpr const char* kSearchHost = "search.ebay.com";
inline constexpr const char* kItemPageHost = "cgi.ebay.com";
inline constexpr const char* kSearchOptionsHost = kSearchHost;

// Value of the extra default query pair "salistedinsite"; null: the pair is
// not part of this build's defaults.
inline constexpr const char* kListedInSite = nullptr;

// The keyword-mode list: fixed entries here, none taken from the
// advanced-search page's "search_option" list.
inline constexpr bool kKeywordModesFromPage = false;
inline constexpr std::array<const char*, 3> kFixedKeywordModes{"All of these words", "Any of these words",
                                                               "Exact Phrase"};

// Criteria dialog texts and geometry (dialog units).
inline constexpr const char* kFirstLocationButtonText = "Items from eBay.com";
static_assert(std::string_view(kFirstLocationButtonText).starts_with("Items from ") &&
                  std::string_view(kFirstLocationButtonText).substr(11) == kSiteDomainName,
              "the first location button names the site domain");
inline constexpr const char* kPriceCaption = "PRICE RANGE ($)";
inline constexpr int kPriceCaptionWidth = 80;
inline constexpr int kFromLabelLeft = 80;
inline constexpr int kFromLabelWidth = 20;

}  // namespace ebay_profile
