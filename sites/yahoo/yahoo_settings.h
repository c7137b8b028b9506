// The fixed settings of the Yahoo deliverable: host names and the display name.
#pragma once

#include <cstdint>

namespace yahoo_settings {

inline constexpr const char* kDisplayName = "Yahoo!";
inline constexpr const char* kSearchHost = "search.auctions.yahoo.com";
// Item pages live here; the results parser recognises result rows by links to it.
inline constexpr const char* kItemPageHost = "page.auctions.yahoo.com";
inline constexpr const char* kSearchOptionsHost = "search.auctions.yahoo.com";
// Rows per result page; the search address asks for pages by number.
inline constexpr std::uint32_t kPageSize = 25;

}  // namespace yahoo_settings
