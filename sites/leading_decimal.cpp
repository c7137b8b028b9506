#include "sites/leading_decimal.h"

#include <cstdlib>
#include <string>

long ParseLeadingDecimal(std::string_view text) {
  // strtol needs a terminated string; a view need not be one.
  const std::string terminated(text);
  return std::strtol(terminated.c_str(), nullptr, 10);
}

std::uint32_t ParseFoundCount(std::string_view text) {
  const long value = ParseLeadingDecimal(text);
  if (value < 0) return 0;
  if (static_cast<unsigned long>(value) > UINT32_MAX) return UINT32_MAX;
  return static_cast<std::uint32_t>(value);
}
