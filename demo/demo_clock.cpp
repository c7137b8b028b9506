/*
 * Keeps the demo time in one atomic counter, which threads read and advance without a lock and
 * which Advance stops at kMaxClockMinutes.
 */
#include "demo/demo_clock.h"

#include <algorithm>

#include "demo/catalogue.h"

namespace korrin::demo {

DemoClock::DemoClock(long long startMinutes) : minutes_(ClampClockMinutes(startMinutes)) {}

long long DemoClock::Minutes() const { return minutes_.load(); }

long long DemoClock::Advance(long long minutes) {
  minutes = std::clamp(minutes, 0LL, kMaxClockMinutes);
  long long current = minutes_.load();
  long long moved = 0;
  // A failed exchange puts the newer time into current and the sum is made again, so no other
  // thread's step is lost.
  do {
    moved = std::min(kMaxClockMinutes, current + minutes);
  } while (!minutes_.compare_exchange_weak(current, moved));
  return moved;
}

}  // namespace korrin::demo
