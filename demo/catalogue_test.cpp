/*
 * Builds catalogues from fixed seeds and checks the lots they list at chosen minutes: the same for
 * the same seed, ordered by their end, gaining bids as the clock moves and independent of earlier
 * questions. The parameterised suite runs its tests once for each site named where it is
 * instantiated; the plain tests compare sites or go beyond the limits of the clock. Lists are
 * compared place by place or, when lots come and go between two minutes, through maps keyed by id.
 */
#include "demo/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace korrin::demo {

// Found by argument-dependent lookup, so it lives beside SiteKind.
void PrintTo(SiteKind site, std::ostream* out) { *out << ProfileOf(site).searchHost; }

namespace {

// emplace keeps the first lot of an id and silently drops later ones, so a duplicate does not show
// here; the test for well-formed lots is the one that looks for it.
std::map<std::string, Lot> ById(const std::vector<Lot>& lots) {
  std::map<std::string, Lot> byId;
  for (const Lot& lot : lots) byId.emplace(lot.id, lot);
  return byId;
}

void ExpectSameLots(const std::vector<Lot>& expected, const std::vector<Lot>& actual) {
  // A failed ASSERT leaves this function at once, which keeps the loop from indexing past the end
  // of a shorter list; the calling test goes on.
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_EQ(expected[index].id, actual[index].id);
    EXPECT_EQ(expected[index].title, actual[index].title);
    EXPECT_EQ(expected[index].category, actual[index].category);
    EXPECT_EQ(expected[index].priceCents, actual[index].priceCents);
    EXPECT_EQ(expected[index].bids, actual[index].bids);
    EXPECT_EQ(expected[index].endMinute, actual[index].endMinute);
  }
}

class CatalogueOfEverySite : public ::testing::TestWithParam<SiteKind> {};

// gtest builds the test's name from this and accepts only letters, digits and underscores, so the
// dotted host name that PrintTo writes would not do.
std::string SiteName(const ::testing::TestParamInfo<SiteKind>& info) {
  switch (info.param) {
    case SiteKind::EbayUs:
      return "EbayUs";
    case SiteKind::EbayUk:
      return "EbayUk";
    case SiteKind::EbayAu:
      return "EbayAu";
    case SiteKind::Yahoo:
      return "Yahoo";
  }
  return "Unknown";
}

TEST_P(CatalogueOfEverySite, SameSeedGivesTheSameLotsAndAnotherSeedOtherLots) {
  const Catalogue first(42, GetParam());
  const Catalogue second(42, GetParam());
  const Catalogue other(43, GetParam());
  for (long long minute : {0LL, 500LL, 5000LL}) {
    SCOPED_TRACE(minute);
    ExpectSameLots(*first.RunningLots(minute), *second.RunningLots(minute));
  }
  // Titles alone decide here: two seeds must differ in one title or in the number of lots, not in
  // every lot.
  std::vector<std::string> titles;
  std::vector<std::string> otherTitles;
  for (const Lot& lot : *first.RunningLots(0)) titles.push_back(lot.title);
  for (const Lot& lot : *other.RunningLots(0)) otherTitles.push_back(lot.title);
  EXPECT_NE(titles, otherTitles);
}

TEST_P(CatalogueOfEverySite, HoldsAFewHundredWellFormedLotsEndingSoonestFirst) {
  const Catalogue catalogue(7, GetParam());
  for (long long minute : {0LL, 3000LL, 100000LL}) {
    SCOPED_TRACE(minute);
    const auto lots = catalogue.RunningLots(minute);
    EXPECT_GE(lots->size(), 150u);
    EXPECT_LE(lots->size(), 600u);
    std::set<std::string> ids;
    for (const Lot& lot : *lots) {
      // insert answers false for an id already in the set, so this is the check for duplicates.
      EXPECT_TRUE(ids.insert(lot.id).second) << lot.id;
      // The plug-ins cut item numbers at "&" or "?" and skip those of 20 characters or more.
      EXPECT_LT(lot.id.size(), 20u);
      EXPECT_EQ(lot.id.find_first_of("&?\"<> "), std::string::npos) << lot.id;
      EXPECT_FALSE(lot.title.empty());
      EXPECT_GT(lot.priceCents, 0);
      // A lot runs while startMinute <= minute < endMinute: it is listed in the minute it starts
      // and no longer in the minute it ends.
      EXPECT_LE(lot.startMinute, minute);
      EXPECT_GT(lot.endMinute, minute);
    }
    // Only end minutes are compared, so lots ending in the same minute may stand in either order.
    EXPECT_TRUE(std::is_sorted(lots->begin(), lots->end(),
                               [](const Lot& left, const Lot& right) { return left.endMinute < right.endMinute; }));
  }
}

TEST_P(CatalogueOfEverySite, MovingTheClockEndsLotsAddsLotsAndRaisesBids) {
  const Catalogue catalogue(11, GetParam());
  const auto before = ById(*catalogue.RunningLots(0));
  const auto after = ById(*catalogue.RunningLots(180));

  int ended = 0;
  int added = 0;
  int changed = 0;
  for (const auto& [id, lot] : before) {
    const auto later = after.find(id);
    if (later == after.end()) {
      // Ending is the only way to leave the list: an end at minute 180 counts as over at 180,
      // while one at 181 would fail.
      EXPECT_LE(lot.endMinute, 180) << id;
      ++ended;
      continue;
    }
    EXPECT_GE(later->second.bids, lot.bids) << id;
    EXPECT_GE(later->second.priceCents, lot.priceCents) << id;
    EXPECT_EQ(later->second.title, lot.title) << id;
    if (later->second.bids != lot.bids) ++changed;
  }
  for (const auto& [id, lot] : after) {
    if (before.count(id) == 0) {
      // A lot that had started by minute 0 and still runs at 180 was running at 0 too, so a new
      // one must have started later.
      EXPECT_GT(lot.startMinute, 0) << id;
      ++added;
    }
  }
  // Two identical lists would pass every check in the loops, so the counters prove that the clock
  // really changed something.
  EXPECT_GT(ended, 0);
  EXPECT_GT(added, 0);
  EXPECT_GT(changed, 0);
}

TEST_P(CatalogueOfEverySite, TheLotsOfAMinuteDoNotDependOnTheMinutesAskedBefore) {
  const Catalogue walked(5, GetParam());
  // Seven questions, from minute 0 to 300, give the catalogue the chance to build up state that a
  // fresh one lacks.
  for (long long minute = 0; minute <= 300; minute += 50) walked.RunningLots(minute);
  const Catalogue direct(5, GetParam());
  ExpectSameLots(*direct.RunningLots(300), *walked.RunningLots(300));
}

TEST_P(CatalogueOfEverySite, FindsRunningAndEndedLotsButNotUnlistedOnes) {
  const Catalogue catalogue(3, GetParam());
  const std::vector<Lot> atStart = *catalogue.RunningLots(0);
  const Lot& soonest = atStart.front();

  const auto running = catalogue.FindLot(soonest.id, 0);
  ASSERT_TRUE(running);
  EXPECT_EQ(running->title, soonest.title);
  EXPECT_EQ(running->priceCents, soonest.priceCents);
  EXPECT_FALSE(running->HasEndedAt(0));

  // Ten minutes after its end the lot is off the running list, yet its number must still find it.
  const auto ended = catalogue.FindLot(soonest.id, soonest.endMinute + 10);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->HasEndedAt(soonest.endMinute + 10));

  const std::vector<Lot> later = *catalogue.RunningLots(2000);
  const auto listedLater = std::find_if(later.begin(), later.end(), [](const Lot& lot) { return lot.startMinute > 0; });
  ASSERT_NE(listedLater, later.end());
  EXPECT_FALSE(catalogue.FindLot(listedLater->id, 0));
  EXPECT_TRUE(catalogue.FindLot(listedLater->id, 2000));

  // Each of these must give an empty answer and no exception, even the last, which has more digits
  // than a 64-bit integer holds.
  for (std::string_view unknown : {"", "0", "-1", "abc", "110000000999", "yk999999999", "99999999999999999999999"}) {
    EXPECT_FALSE(catalogue.FindLot(unknown, 2000)) << unknown;
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, CatalogueOfEverySite,
                         ::testing::Values(SiteKind::EbayUs, SiteKind::EbayUk, SiteKind::EbayAu, SiteKind::Yahoo),
                         SiteName);

TEST(Catalogue, SitesHaveTheirOwnLotsAndItemNumbers) {
  const Catalogue us(1, SiteKind::EbayUs);
  const Catalogue uk(1, SiteKind::EbayUk);
  const Catalogue yahoo(1, SiteKind::Yahoo);
  const std::string usId = us.RunningLots(0)->front().id;
  EXPECT_FALSE(uk.FindLot(usId, 0));
  EXPECT_FALSE(yahoo.FindLot(usId, 0));
  // The first and last titles are joined, so two sites may share one of them by chance without
  // failing the test.
  EXPECT_NE(us.RunningLots(0)->front().title + us.RunningLots(0)->back().title,
            uk.RunningLots(0)->front().title + uk.RunningLots(0)->back().title);
}

TEST(Catalogue, ClockBeyondItsLastMinuteIsHeldThere) {
  const Catalogue catalogue(1, SiteKind::EbayUs);
  ExpectSameLots(*catalogue.RunningLots(kMaxClockMinutes), *catalogue.RunningLots(kMaxClockMinutes * 4));
  // Two empty lists would compare equal above, so the last minute must be shown to have lots.
  EXPECT_FALSE(catalogue.RunningLots(kMaxClockMinutes)->empty());
  ExpectSameLots(*catalogue.RunningLots(0), *catalogue.RunningLots(-50));
}

}  // namespace
}  // namespace korrin::demo
