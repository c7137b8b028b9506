/*
 * Computes auction lots on demand instead of storing them. Each batch has its own random
 * generator, seeded from the seed, the site and the batch number, so any batch can be rebuilt
 * alone. RunningLots rebuilds the batches that may still run and filters and sorts their lots,
 * while FindLot decodes an id into batch and index and rebuilds just that batch. Both pass
 * listings through AsOf, which applies the bids due by then. The order of random draws is part of
 * the result: adding or moving one changes the lots that follow.
 */
#include "demo/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "demo/lot_themes.h"

namespace korrin::demo {

namespace {

constexpr long long kOpeningLots = 300;
constexpr long long kBatchMinutes = 10;
constexpr std::uint32_t kMostLotsPerBatch = 3;
constexpr long long kShortestAuction = 60;
constexpr long long kLongestAuction = 2 * 24 * 60;
constexpr std::uint32_t kMostBids = 25;
constexpr long long kEbayIdBase = 110000000000LL;
constexpr long long kEbayIdSiteStep = 10000000000LL;
// Must stay above the largest batch, now 300 lots, or ids of neighbouring batches would collide.
constexpr long long kIdsPerBatch = 1000;
constexpr std::string_view kYahooIdPrefix = "yk";

// Gives 0 to bound - 1; bound must not be zero. Unlike the standard distributions, whose results
// may differ between libraries, the remainder is the same everywhere.
std::uint32_t Below(std::mt19937& rng, std::uint32_t bound) { return rng() % bound; }

template <typename Range>
std::string_view PickFrom(std::mt19937& rng, const Range& range) {
  return range[Below(rng, static_cast<std::uint32_t>(range.size()))];
}

// An empty word adds no space, so a title gets no doubled or leading blanks.
void AppendWord(std::string& text, std::string_view word) {
  if (word.empty()) return;
  if (!text.empty()) text += ' ';
  text += word;
}

std::uint32_t SiteNumber(SiteKind site) { return static_cast<std::uint32_t>(site); }

// Five percent of the price, rounded down to a multiple of 25 cents, but at least 50. A price of
// 1999 gives 99, then 75.
long long BidIncrementCents(long long priceCents) {
  long long increment = priceCents / 20;
  increment -= increment % 25;
  return std::max(50LL, increment);
}

}  // namespace

long long ClampClockMinutes(long long minutes) { return std::clamp(minutes, 0LL, kMaxClockMinutes); }

// GenerateBatch reads seed_ and site_, so both must stay declared before openingBatch_ in the
// class.
Catalogue::Catalogue(std::uint32_t seed, SiteKind site) : seed_(seed), site_(site), openingBatch_(GenerateBatch(0)) {}

std::vector<Catalogue::Listing> Catalogue::GenerateBatch(long long batch) const {
  const auto batchNumber = static_cast<std::uint64_t>(batch);
  // seed_seq keeps 32 bits of each value, so the batch number goes in as two halves.
  std::seed_seq seeds{seed_, SiteNumber(site_), static_cast<std::uint32_t>(batchNumber),
                      static_cast<std::uint32_t>(batchNumber >> 32)};
  std::mt19937 rng(seeds);

  // The opening batch stands for lots listed over the last days; later batches
  // are listed within their own few minutes.
  const long long count = batch == 0 ? kOpeningLots : 1 + Below(rng, kMostLotsPerBatch);
  // Batch 1 begins at minute 1 and batch 2 at minute 11; minute 0 belongs to the opening batch.
  const long long earliestStart = batch == 0 ? -kLongestAuction : (batch - 1) * kBatchMinutes + 1;
  std::vector<Listing> listings;
  listings.reserve(static_cast<std::size_t>(count));
  for (long long index = 0; index < count; ++index) {
    // The listings share one generator, so a lot depends on the draws of those before it and
    // cannot be generated alone.
    listings.push_back(GenerateListing(rng, batch, index, earliestStart));
  }
  return listings;
}

Catalogue::Listing Catalogue::GenerateListing(std::mt19937& rng, long long batch, long long index,
                                              long long earliestStart) const {
  const auto themes = AllLotThemes();
  const LotTheme& theme = themes[Below(rng, static_cast<std::uint32_t>(themes.size()))];
  const SiteProfile& profile = ProfileOf(site_);

  Listing listing;
  listing.id = FormatId(batch, index);
  listing.category = IsEbay(site_) ? theme.ebayCategory : theme.yahooCategory;
  listing.categoryName = theme.categoryName;
  AppendWord(listing.title, PickFrom(rng, theme.prefixes));
  AppendWord(listing.title, PickFrom(rng, theme.products));
  AppendWord(listing.title, PickFrom(rng, theme.suffixes));

  // The + 1 makes the highest price reachable. The opening bid is then 20 to 79 percent of the
  // scaled price: 50 dollars at scale 100 with a draw of 30 gives 2500 cents.
  const auto priceSpan = static_cast<std::uint32_t>(theme.highestPrice - theme.lowestPrice + 1);
  const long long basePrice = theme.lowestPrice + Below(rng, priceSpan);
  // Opening bids are a fraction of what the goods fetch, so bidding has room.
  listing.openingPriceCents =
      std::max(99LL, (basePrice * 100 * profile.priceScalePercent / 100) * (20 + Below(rng, 60)) / 100);

  const long long duration =
      kShortestAuction + Below(rng, static_cast<std::uint32_t>(kLongestAuction - kShortestAuction + 1));
  if (batch == 0) {
    // Opening lots are all running at minute 0 and end at any time over the next two days.
    listing.endMinute = 1 + Below(rng, static_cast<std::uint32_t>(kLongestAuction));
    // An end at 2000 with a duration of 60 would start at 1940; the clamp moves that to 0 so the
    // lot is already running.
    listing.startMinute = std::clamp(listing.endMinute - duration, earliestStart, 0LL);
  } else {
    listing.startMinute = earliestStart + Below(rng, static_cast<std::uint32_t>(kBatchMinutes));
    listing.endMinute = listing.startMinute + duration;
  }

  const std::uint32_t plannedBids = Below(rng, kMostBids + 1);
  // Never zero, as Below requires: opening lots start by 0 and end at 1 or later, and others last
  // at least 60 minutes.
  const auto biddingMinutes = static_cast<std::uint32_t>(listing.endMinute - listing.startMinute);
  for (std::uint32_t bid = 0; bid < plannedBids; ++bid) {
    listing.bidMinutes.push_back(listing.startMinute + Below(rng, biddingMinutes));
  }
  // AsOf stops at the first bid still to come, so the minutes must ascend.
  std::sort(listing.bidMinutes.begin(), listing.bidMinutes.end());
  return listing;
}

// The first bid stands at the opening price and each later one raises it. Three bids on 2000 cents
// give 2000, 2100, then 2200.
Lot Catalogue::AsOf(const Listing& listing, long long clockMinute) const {
  Lot lot;
  lot.id = listing.id;
  lot.category = listing.category;
  lot.categoryName = listing.categoryName;
  lot.title = listing.title;
  lot.startMinute = listing.startMinute;
  lot.endMinute = listing.endMinute;
  lot.priceCents = listing.openingPriceCents;
  for (long long bidMinute : listing.bidMinutes) {
    if (bidMinute > clockMinute) break;
    if (lot.bids > 0) lot.priceCents += BidIncrementCents(lot.priceCents);
    ++lot.bids;
  }
  return lot;
}

std::shared_ptr<const std::vector<Lot>> Catalogue::RunningLots(long long clockMinute) const {
  clockMinute = ClampClockMinutes(clockMinute);
  {
    // The lock is not held while lots are generated. Two threads may compute the same minute, with
    // equal results, and the later one replaces the cache; callers' shared pointers keep older
    // lists alive.
    std::lock_guard lock(cacheMutex_);
    if (cachedLots_ && cachedMinute_ == clockMinute) return cachedLots_;
  }

  auto lots = std::make_shared<std::vector<Lot>>();
  auto takeRunning = [&](const std::vector<Listing>& listings) {
    for (const Listing& listing : listings) {
      if (listing.startMinute <= clockMinute && clockMinute < listing.endMinute) {
        lots->push_back(AsOf(listing, clockMinute));
      }
    }
  };
  takeRunning(openingBatch_);
  // Only batches listed within the longest auction before now can still run.
  const long long firstBatch = std::max(1LL, (clockMinute - kLongestAuction) / kBatchMinutes);
  // Rounds up to include the batch in progress: minute 25 gives batch 3, which begins at 21. Its
  // lots that start later are filtered out by takeRunning.
  const long long lastBatch = (clockMinute + kBatchMinutes - 1) / kBatchMinutes;
  for (long long batch = firstBatch; batch <= lastBatch; ++batch) takeRunning(GenerateBatch(batch));

  // The id settles equal end minutes, since std::sort keeps no order among equals.
  std::sort(lots->begin(), lots->end(), [](const Lot& left, const Lot& right) {
    if (left.endMinute != right.endMinute) return left.endMinute < right.endMinute;
    return left.id < right.id;
  });

  std::lock_guard lock(cacheMutex_);
  cachedMinute_ = clockMinute;
  cachedLots_ = std::move(lots);
  return cachedLots_;
}

std::optional<Lot> Catalogue::FindLot(std::string_view id, long long clockMinute) const {
  clockMinute = ClampClockMinutes(clockMinute);
  const auto place = ParseId(id);
  if (!place) return std::nullopt;
  const auto [batch, index] = *place;
  if (batch > (clockMinute + kBatchMinutes - 1) / kBatchMinutes) return std::nullopt;

  // The local vector owns a regenerated batch while the reference below points into it; the
  // opening batch is used without copying.
  const std::vector<Listing> generated = batch == 0 ? std::vector<Listing>{} : GenerateBatch(batch);
  const std::vector<Listing>& listings = batch == 0 ? openingBatch_ : generated;
  if (index >= static_cast<long long>(listings.size())) return std::nullopt;
  const Listing& listing = listings[static_cast<std::size_t>(index)];
  // A batch can have begun before this lot is listed. The end is not tested, so ended lots are
  // still found.
  if (listing.startMinute > clockMinute) return std::nullopt;
  return AsOf(listing, clockMinute);
}

// Batch 2, index 1 has serial 2001, which gives yk000002001 on Yahoo. On eBay the serial is added
// to a base that differs by site number.
std::string Catalogue::FormatId(long long batch, long long index) const {
  const long long serial = batch * kIdsPerBatch + index;
  if (IsEbay(site_)) {
    return std::to_string(kEbayIdBase + static_cast<long long>(SiteNumber(site_)) * kEbayIdSiteStep + serial);
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%09lld", serial);
  return std::string(kYahooIdPrefix) + digits;
}

std::optional<std::pair<long long, long long>> Catalogue::ParseId(std::string_view id) const {
  long long serial = 0;
  if (IsEbay(site_)) {
    long long number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (error != std::errc{} || end != id.data() + id.size()) return std::nullopt;
    serial = number - kEbayIdBase - static_cast<long long>(SiteNumber(site_)) * kEbayIdSiteStep;
    // Keeps out ids from another eBay site's range and ensures a batch number that is not
    // negative.
    if (serial < 0 || serial >= kEbayIdSiteStep) return std::nullopt;
  } else {
    if (!id.starts_with(kYahooIdPrefix) || id.size() != kYahooIdPrefix.size() + 9) return std::nullopt;
    const std::string_view digits = id.substr(kYahooIdPrefix.size());
    // from_chars accepts a minus sign, hence the test for a negative serial as well as for unread
    // characters.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), serial);
    if (error != std::errc{} || end != digits.data() + digits.size() || serial < 0) return std::nullopt;
  }
  return std::pair{serial / kIdsPerBatch, serial % kIdsPerBatch};
}

}  // namespace korrin::demo
