/*
 * Checks the keyword modes, the category and price filters and the two number parsers. Keyword
 * cases run the whole path from decoded search text to a match against a lot built here, so they
 * cover splitting, mode choice and comparison together. The tests share no state.
 */
#include "demo/lot_query.h"

#include <gtest/gtest.h>

namespace korrin::demo {
namespace {

// The defaults let keyword tests name a title alone. The id is the same for each lot, which is
// harmless because matching does not look at it.
Lot LotWith(std::string title, int category = 625, long long priceCents = 1000) {
  Lot lot;
  lot.id = "1";
  lot.title = std::move(title);
  lot.category = category;
  lot.priceCents = priceCents;
  return lot;
}

struct KeywordCase {
  const char* decodedTitle;
  const char* lotTitle;
  bool matches;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// readably when a case fails.
void PrintTo(const KeywordCase& keywordCase, std::ostream* out) {
  *out << keywordCase.decodedTitle << " / " << keywordCase.lotTitle;
}

class EbayKeywords : public ::testing::TestWithParam<KeywordCase> {};

// The query built here has no category or price bounds, so the title alone decides the result.
TEST_P(EbayKeywords, MatchWholeWordsWithoutRegardToCase) {
  const KeywordCase& keywordCase = GetParam();
  EXPECT_EQ(KeywordsFromEbayTitle(keywordCase.decodedTitle).Matches(LotWith(keywordCase.lotTitle)), keywordCase.matches)
      << keywordCase.decodedTitle << " / " << keywordCase.lotTitle;
}

// "ipo" fails because words are compared whole. "canon ae-1" as a phrase becomes canon, ae, 1,
// which stand side by side in the title; "canon 35mm" fails because ae and 1 lie between its
// words. Blank text yields no words and so matches.
INSTANTIATE_TEST_SUITE_P(Modes, EbayKeywords,
                         ::testing::Values(KeywordCase{"canon ae-1", "Vintage Canon AE-1 35mm SLR Camera", true},
                                           KeywordCase{"IPOD nano", "Apple iPod Nano 4GB", true},
                                           KeywordCase{"canon nikon", "Vintage Canon AE-1 35mm SLR Camera", false},
                                           KeywordCase{"ipo", "Apple iPod Nano 4GB", false},
                                           KeywordCase{"(canon,nikon)", "Nikon FM2 SLR Camera Body", true},
                                           KeywordCase{"(canon,nikon)", "Apple iPod Nano 4GB", false},
                                           KeywordCase{"\"canon ae-1\"", "Vintage Canon AE-1 35mm SLR Camera", true},
                                           KeywordCase{"\"ae-1 canon\"", "Vintage Canon AE-1 35mm SLR Camera", false},
                                           KeywordCase{"\"canon 35mm\"", "Vintage Canon AE-1 35mm SLR Camera", false},
                                           KeywordCase{"", "Apple iPod Nano 4GB", true},
                                           KeywordCase{"  ", "Apple iPod Nano 4GB", true}));

TEST(YahooKeywords, AskForAllTheWords) {
  EXPECT_TRUE(KeywordsFromYahooDescription("fender guitar").Matches(LotWith("Fender Telecaster Guitar")));
  EXPECT_FALSE(KeywordsFromYahooDescription("fender gibson").Matches(LotWith("Fender Telecaster Guitar")));
  // Parentheses mean nothing special to Yahoo.
  EXPECT_FALSE(KeywordsFromYahooDescription("(fender,gibson)").Matches(LotWith("Fender Telecaster Guitar")));
}

// The prices 1000 and 2000 sit exactly on the bounds, while 999 and 2001 are one cent outside. The
// last lot has a price within the bounds, so the category alone must reject it.
TEST(LotQuery, CategoryAndPriceBoundsAreInclusiveFilters) {
  LotQuery query;
  query.category = 625;
  query.lowestPriceCents = 1000;
  query.highestPriceCents = 2000;
  EXPECT_TRUE(query.Matches(LotWith("a", 625, 1000)));
  EXPECT_TRUE(query.Matches(LotWith("a", 625, 2000)));
  EXPECT_FALSE(query.Matches(LotWith("a", 625, 999)));
  EXPECT_FALSE(query.Matches(LotWith("a", 625, 2001)));
  EXPECT_FALSE(query.Matches(LotWith("a", 619, 1500)));
}

// The length cut alone would still leave more than 70 of these short words, so this exercises the
// limit on the number of words.
TEST(LotQuery, AHugeKeywordTextIsCutShort) {
  std::string manyWords;
  for (int word = 0; word < 5000; ++word) manyWords += "w" + std::to_string(word) + " ";
  EXPECT_LE(KeywordsFromEbayTitle(manyWords).words.size(), 20u);
}

TEST(ParsePriceCents, ReadsPricesAsUsersTypeThem) {
  // The pound sign is a separate literal because a hex escape takes in every hex digit after it
  // and would swallow the 7. The last case has eleven digits and exceeds the digit limit.
  const struct {
    const char* text;
    std::optional<long long> cents;
  } cases[] = {{"10", 1000},
               {"12.5", 1250},
               {"12.345", 1234},
               {"$1,000.00", 100000},
               {"AU $20", 2000},
               {"\xc2\xa3"
                "7.05",
                705},
               {".99", 99},
               {"0", 0},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {".", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& priceCase : cases) {
    EXPECT_EQ(ParsePriceCents(priceCase.text), priceCase.cents) << priceCase.text;
  }
}

TEST(ParseCategoryNumber, TakesOnlyWholeNumbers) {
  EXPECT_EQ(ParseCategoryNumber("625"), 625);
  EXPECT_EQ(ParseCategoryNumber(" 625 "), 625);
  EXPECT_EQ(ParseCategoryNumber(""), std::nullopt);
  EXPECT_EQ(ParseCategoryNumber("62x"), std::nullopt);
  // This exceeds the range of int, so it must give nothing rather than a wrapped or clamped
  // number.
  EXPECT_EQ(ParseCategoryNumber("99999999999"), std::nullopt);
}

}  // namespace
}  // namespace korrin::demo
