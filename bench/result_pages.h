// Result pages as eBay and Yahoo lay them out, for the benchmarks: a head with
// a script and a style, a logo table, the row that states the number found, a
// header row, then one row per lot, then a footer.
#pragma once

#include <string>

namespace korrin::bench {

// `rows` lots numbered from `first` (each number gives a distinct item);
// `found` is the bold number of the "found for" line.
std::string EBayResultPage(int rows, int first = 0, const std::string& found = "2,417");
std::string YahooResultPage(int rows, int first = 0, const std::string& found = "2,417");

}  // namespace korrin::bench
