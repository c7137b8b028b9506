#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "demo/site_profiles.h"

namespace korrin::demo {

// The demo clock never goes beyond ten years, which keeps item numbers short.
inline constexpr long long kMaxClockMinutes = 10LL * 365 * 24 * 60;

// A lot as its site shows it at one minute of the demo clock.
struct Lot {
  std::string id;
  int category = 0;
  std::string_view categoryName;
  std::string title;
  long long priceCents = 0;
  int bids = 0;
  long long startMinute = 0;
  long long endMinute = 0;

  bool HasEndedAt(long long clockMinute) const { return clockMinute >= endMinute; }
};

// The lots of one site, a pure function of the seed and the clock: the same seed
// and minute always give the same lots, however the clock got there. Lots are
// listed in batches (one opening batch, then one every few minutes); a lot's
// bids are planned when it is listed and count once their minute has come.
class Catalogue {
 public:
  Catalogue(std::uint32_t seed, SiteKind site);

  // The lots running at the minute, ending soonest first.
  std::shared_ptr<const std::vector<Lot>> RunningLots(long long clockMinute) const;

  // A lot listed by that minute, running or ended; nothing for an id the site
  // never listed or has not listed yet.
  std::optional<Lot> FindLot(std::string_view id, long long clockMinute) const;

  SiteKind Site() const { return site_; }

 private:
  struct Listing {
    std::string id;
    int category = 0;
    std::string_view categoryName;
    std::string title;
    long long openingPriceCents = 0;
    long long startMinute = 0;
    long long endMinute = 0;
    std::vector<long long> bidMinutes;  // ascending, all before the end
  };

  std::vector<Listing> GenerateBatch(long long batch) const;
  Listing GenerateListing(std::mt19937& rng, long long batch, long long index, long long earliestStart) const;
  Lot AsOf(const Listing& listing, long long clockMinute) const;
  std::string FormatId(long long batch, long long index) const;
  std::optional<std::pair<long long, long long>> ParseId(std::string_view id) const;

  std::uint32_t seed_;
  SiteKind site_;
  std::vector<Listing> openingBatch_;

  mutable std::mutex cacheMutex_;
  mutable long long cachedMinute_ = -1;
  mutable std::shared_ptr<const std::vector<Lot>> cachedLots_;
};

long long ClampClockMinutes(long long minutes);

}  // namespace korrin::demo
