/*
 * Turns search text into a LotQuery and filters lots with it. Query keywords and lot titles go
 * through the same word splitter, so letter case and punctuation cannot make them differ, and
 * matching compares whole words. The site-specific readers differ just in how they choose the
 * keyword mode. Prices and category numbers are parsed separately into optionals, which the caller
 * puts into the query.
 */
#include "demo/lot_query.h"

#include <algorithm>
#include <charconv>

namespace korrin::demo {

namespace {

// Keeps a hostile query from making matching expensive.
constexpr std::size_t kMostKeywordCharacters = 300;
constexpr std::size_t kMostKeywords = 20;
// With nine digits the largest result is 99,999,999,999 cents, far inside the range of long long.
constexpr int kMostPriceDigits = 9;

bool IsWordByte(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
}

char LowerAscii(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The text is cut before it is split, which bounds the splitting work too. The cut counts bytes,
// so the last word may be kept in part.
LotQuery QueryFromWords(KeywordMode mode, std::string_view text) {
  LotQuery query;
  query.mode = mode;
  query.words = SplitWords(text.substr(0, std::min(text.size(), kMostKeywordCharacters)));
  if (query.words.size() > kMostKeywords) query.words.resize(kMostKeywords);
  return query;
}

// The phrase has to appear as neighbouring words in the same order: "canon 35mm" is not found in
// "canon ae 1 35mm".
bool ContainsPhrase(const std::vector<std::string>& titleWords, const std::vector<std::string>& phrase) {
  return std::search(titleWords.begin(), titleWords.end(), phrase.begin(), phrase.end()) != titleWords.end();
}

bool KeywordsMatch(const LotQuery& query, const std::string& title) {
  // Needed ahead of the mode switch, because any_of over no words would be false and a blank
  // search would then match nothing.
  if (query.words.empty()) return true;
  const std::vector<std::string> titleWords = SplitWords(title);
  auto inTitle = [&](const std::string& word) {
    return std::find(titleWords.begin(), titleWords.end(), word) != titleWords.end();
  };
  switch (query.mode) {
    case KeywordMode::AllWords:
      return std::all_of(query.words.begin(), query.words.end(), inTitle);
    case KeywordMode::AnyWord:
      return std::any_of(query.words.begin(), query.words.end(), inTitle);
    case KeywordMode::ExactPhrase:
      return ContainsPhrase(titleWords, query.words);
  }
  return false;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char character : text) {
    if (IsWordByte(static_cast<unsigned char>(character))) {
      word += LowerAscii(character);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

LotQuery KeywordsFromEbayTitle(std::string_view decodedTitle) {
  const std::string_view title = Trimmed(decodedTitle);
  // The length check keeps a lone bracket or quote from serving as both ends, which would make the
  // length passed to substr wrap around.
  if (title.size() >= 2 && title.front() == '(' && title.back() == ')') {
    return QueryFromWords(KeywordMode::AnyWord, title.substr(1, title.size() - 2));
  }
  if (title.size() >= 2 && title.front() == '"' && title.back() == '"') {
    return QueryFromWords(KeywordMode::ExactPhrase, title.substr(1, title.size() - 2));
  }
  return QueryFromWords(KeywordMode::AllWords, title);
}

LotQuery KeywordsFromYahooDescription(std::string_view decodedDescription) {
  return QueryFromWords(KeywordMode::AllWords, decodedDescription);
}

// Reads the first amount in the text and ignores what follows it. Digits after the second decimal
// place are dropped, not rounded: "12.345" gives 1234.
std::optional<long long> ParsePriceCents(std::string_view text) {
  std::size_t position = 0;
  // Skip a currency sign or code typed before the amount.
  while (position < text.size() && !(text[position] >= '0' && text[position] <= '9') && text[position] != '.') {
    ++position;
  }
  long long whole = 0;
  int wholeDigits = 0;
  bool anyDigit = false;
  for (; position < text.size(); ++position) {
    const char character = text[position];
    if (character == ',') continue;
    if (character < '0' || character > '9') break;
    // Leading zeros count towards the limit as well, and commas do not.
    if (++wholeDigits > kMostPriceDigits) return std::nullopt;
    whole = whole * 10 + (character - '0');
    anyDigit = true;
  }
  long long cents = 0;
  if (position < text.size() && text[position] == '.') {
    ++position;
    for (int place = 0; place < 2; ++place) {
      // The shift happens even when a digit is absent, so "12.5" gives 5 and then 50 cents, and
      // "12" followed by a bare point gives none.
      cents *= 10;
      if (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        cents += text[position++] - '0';
        anyDigit = true;
      }
    }
  }
  if (!anyDigit) return std::nullopt;
  return whole * 100 + cents;
}

std::optional<int> ParseCategoryNumber(std::string_view text) {
  text = Trimmed(text);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end check refuses trailing text such as "62x", and the error check refuses numbers too
  // large for int.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The cheap comparisons come first, so titles are split just for lots that pass them. Both price
// bounds are inclusive.
bool LotQuery::Matches(const Lot& lot) const {
  if (category && lot.category != *category) return false;
  if (lowestPriceCents && lot.priceCents < *lowestPriceCents) return false;
  if (highestPriceCents && lot.priceCents > *highestPriceCents) return false;
  return KeywordsMatch(*this, lot.title);
}

std::vector<Lot> MatchingLots(const std::vector<Lot>& lots, const LotQuery& query) {
  std::vector<Lot> matching;
  std::copy_if(lots.begin(), lots.end(), std::back_inserter(matching),
               [&](const Lot& lot) { return query.Matches(lot); });
  return matching;
}

}  // namespace korrin::demo
