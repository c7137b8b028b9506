/*
 * Works out the store's path and the lock timeout from an option and the environment. Environment
 * returns an empty string both for an unset variable and for one set to nothing, so either falls
 * through to the next choice or the default.
 */
#include "host/store_settings.h"

#include <cstdlib>

#include "host/errors.h"

namespace korrin::host {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

constexpr std::chrono::milliseconds kDefaultLockTimeout{5000};
constexpr double kLongestLockTimeoutSeconds = 24 * 3600;

}  // namespace

std::filesystem::path StorePath(const std::string& storeOption) {
  if (!storeOption.empty()) return storeOption;
  if (const std::string store = Environment("KORRIN_STORE"); !store.empty()) return store;
  // A relative XDG_DATA_HOME is to be ignored.
  if (const std::filesystem::path data = Environment("XDG_DATA_HOME"); data.is_absolute()) {
    return data / "korrin" / "searches.xml";
  }
  const std::string home = Environment("HOME");
  if (home.empty()) throw UsageError("cannot tell where the store is: HOME is not set; use --store FILE");
  return std::filesystem::path(home) / ".local" / "share" / "korrin" / "searches.xml";
}

std::chrono::milliseconds LockTimeout() {
  const std::string value = Environment("KORRIN_LOCK_TIMEOUT_SECONDS");
  if (value.empty()) return kDefaultLockTimeout;
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  // The two end checks refuse "soon" and "5s". Written as !(seconds >= 0), the lower bound also
  // refuses NaN, which a plain seconds < 0 would let through.
  if (end == value.c_str() || *end != '\0' || !(seconds >= 0) || seconds > kLongestLockTimeoutSeconds) {
    throw UsageError("KORRIN_LOCK_TIMEOUT_SECONDS must be a number of seconds from 0 to 86400, not \"" + value + "\"");
  }
  // Fractions of a second count: "0.25" gives 250 ms.
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace korrin::host
