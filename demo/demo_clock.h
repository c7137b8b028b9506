#pragma once

#include <atomic>

namespace korrin::demo {

// Minutes of demo time since the catalogues opened; moved on only on request.
class DemoClock {
 public:
  explicit DemoClock(long long startMinutes = 0);

  long long Minutes() const;
  // Moves on by a number of minutes (never back, never past the last minute);
  // answers the new time.
  long long Advance(long long minutes);

 private:
  std::atomic<long long> minutes_;
};

}  // namespace korrin::demo
