/*
 * Reads a bounded whole number out of query text, with a fallback for text that is not entirely a
 * number.
 */
#include "demo/page_numbers.h"

#include <algorithm>
#include <charconv>

namespace korrin::demo {

long long BoundedNumber(std::string_view text, long long lowest, long long highest, long long fallback) {
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || end != text.data() + text.size()) return fallback;
  // On overflow from_chars leaves number unchanged, so the sign decides which bound applies.
  if (error == std::errc::result_out_of_range) return text.starts_with('-') ? lowest : highest;
  if (error != std::errc{}) return fallback;
  return std::clamp(number, lowest, highest);
}

}  // namespace korrin::demo
