#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/catalogue.h"

namespace korrin::demo {

enum class KeywordMode { AllWords, AnyWord, ExactPhrase };

// What a search asks for, in the terms both sites share. Absent parts match all.
struct LotQuery {
  KeywordMode mode = KeywordMode::AllWords;
  std::vector<std::string> words;  // lower case; empty matches every title
  std::optional<int> category;
  std::optional<long long> lowestPriceCents;
  std::optional<long long> highestPriceCents;

  bool Matches(const Lot& lot) const;
};

// The words of a text, lower case: runs of letters and digits (bytes beyond
// ASCII count as letters), so "AE-1" is the two words "ae" and "1".
std::vector<std::string> SplitWords(std::string_view text);

// Keywords as eBay's search address carries them once decoded: "(a,b)" asks
// for any of the words, "\"a b\"" for the phrase, anything else for all words.
LotQuery KeywordsFromEbayTitle(std::string_view decodedTitle);

// Keywords as Yahoo's "desc" carries them once decoded: all of the words.
LotQuery KeywordsFromYahooDescription(std::string_view decodedDescription);

// A price as a user types it ("10", "12.5", "$1,000.00", "AU $20"); nothing
// when it holds no number.
std::optional<long long> ParsePriceCents(std::string_view text);

// A category number; nothing when the text is not one.
std::optional<int> ParseCategoryNumber(std::string_view text);

std::vector<Lot> MatchingLots(const std::vector<Lot>& lots, const LotQuery& query);

}  // namespace korrin::demo
