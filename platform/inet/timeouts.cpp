#include "platform/inet/timeouts.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace korrin::platform::inet {
namespace {
constexpr long kDefaultTimeoutSeconds = 60;
// A day is more than any test or slow server needs; larger values are typos.
constexpr long kLargestTimeoutSeconds = 24 * 60 * 60;
}  // namespace

long TimeoutSeconds() {
  // Read on every request so that a test can change it between requests.
  const char* text = std::getenv("KORRIN_INET_TIMEOUT_SECONDS");
  if (text == nullptr) return kDefaultTimeoutSeconds;
  const char* end = text + std::strlen(text);
  long seconds = 0;
  auto [stop, error] = std::from_chars(text, end, seconds);
  if (error != std::errc() || stop != end || seconds <= 0 || seconds > kLargestTimeoutSeconds) {
    return kDefaultTimeoutSeconds;
  }
  return seconds;
}

}  // namespace korrin::platform::inet
