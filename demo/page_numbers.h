#pragma once

#include <string_view>

namespace korrin::demo {

// A whole number from a query value, clamped to [lowest, highest]; the
// fallback when the text is not a number at all.
long long BoundedNumber(std::string_view text, long long lowest, long long highest, long long fallback);

}  // namespace korrin::demo
