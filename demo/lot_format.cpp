/*
 * Turns cents and minutes into display text with whole-number division, so a part of a unit is
 * never rounded up.
 */
#include "demo/lot_format.h"

#include <cstdio>

namespace korrin::demo {

namespace {

std::string Counted(long long count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

std::string FormatPrice(const SiteProfile& profile, long long cents) {
  char amount[32];
  // The remainder is padded to two digits, so 705 cents reads 7.05 and not 7.5.
  std::snprintf(amount, sizeof amount, "%lld.%02lld", cents / 100, cents % 100);
  return std::string(profile.currencyPrefix) + amount;
}

std::string FormatEbayTimeLeft(long long minutes) {
  const long long days = minutes / (24 * 60);
  const long long hours = minutes / 60 % 24;
  const long long rest = minutes % 60;
  // Smaller units stay even when zero: 1445 minutes give "1d 0h 5m".
  if (days > 0) return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(rest) + "m";
  if (hours > 0) return std::to_string(hours) + "h " + std::to_string(rest) + "m";
  return std::to_string(rest) + "m";
}

std::string FormatYahooTimeLeft(long long minutes) {
  // Just the largest unit is shown, cut down: 2879 minutes are still "1 day".
  if (minutes >= 24 * 60) return Counted(minutes / (24 * 60), "day", "days");
  if (minutes >= 60) return Counted(minutes / 60, "hour", "hours");
  return Counted(minutes, "min", "mins");
}

}  // namespace korrin::demo
