// Numbers written at the start of a text, read the way C's strtol reads them.
#pragma once

#include <cstdint>
#include <string_view>

// Leading white space, an optional sign, then decimal digits up to the first
// other character; 0 when no digit follows. Out-of-range values saturate.
long ParseLeadingDecimal(std::string_view text);

// The number of items a result page says it found. A count is never
// negative, and one beyond the records counter is as good as endless: taken
// literally, "-5" would wrap to some four billion and keep the search paging.
std::uint32_t ParseFoundCount(std::string_view text);
