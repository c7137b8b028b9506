#pragma once

#include <span>
#include <string_view>

namespace korrin::demo {

// One kind of goods the catalogue sells: its category on either site family and
// the words its titles are made of.
struct LotTheme {
  int ebayCategory;
  int yahooCategory;
  std::string_view categoryName;
  std::span<const std::string_view> products;
  std::span<const std::string_view> prefixes;  // may hold "" for no prefix
  std::span<const std::string_view> suffixes;  // may hold "" for no suffix
  int lowestPrice;                             // whole units of the US site
  int highestPrice;
};

std::span<const LotTheme> AllLotThemes();

}  // namespace korrin::demo
