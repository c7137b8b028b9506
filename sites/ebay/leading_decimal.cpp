#include "leading_decimal.h"

#include <cstdlib>
#include <string>

long ParseLeadingDecimal(std::string_view text) {
  // strtol needs a terminated string; a view need not be one.
  const std::string terminated(text);
  return std::strtol(terminated.c_str(), nullptr, 10);
}
