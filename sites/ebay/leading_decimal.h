// Numbers written at the start of a text, read the way C's strtol reads them.
#pragma once

#include <string_view>

// Leading white space, an optional sign, then decimal digits up to the first
// other character; 0 when no digit follows. Out-of-range values saturate.
long ParseLeadingDecimal(std::string_view text);
