/*
 * Holds the known sites and the criteria elements of each, and turns an ELEMENT=VALUE argument
 * into a checked pair. ParseAssignment gets its list through CriteriaElementsOf, so an element can
 * pass for one site and be refused for another.
 */
#include "host/site_criteria.h"

#include <algorithm>

#include "host/errors.h"

namespace korrin::host {

namespace {

const std::vector<std::string> kEbayElements{"query",     "minPrice", "maxPrice",     "search_option",
                                             "category0", "region",   "available_to", "located_in"};
const std::vector<std::string> kYahooElements{"query",       "minPrice",    "maxPrice",
                                              "minBuyPrice", "maxBuyPrice", "category"};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

const std::vector<std::string>& KnownSites() {
  static const std::vector<std::string> sites{"korrin_us", "korrin_uk", "korrin_au", "korrin_yh"};
  return sites;
}

const std::vector<std::string>& CriteriaElementsOf(std::string_view site) {
  // A name outside KnownSites is not refused here; it gets kEbayElements like the other sites.
  return site == "korrin_yh" ? kYahooElements : kEbayElements;
}

CriterionAssignment ParseAssignment(std::string_view site, std::string_view text) {
  // The first "=" splits, so "query=a=b" gives "query" and "a=b", and "minPrice=" gives an empty
  // value. In "=5" the position is 0, so there is no element and it is refused.
  const auto equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    throw UsageError("\"" + std::string(text) + "\" is not ELEMENT=VALUE");
  }
  CriterionAssignment assignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
  const auto& known = CriteriaElementsOf(site);
  if (std::find(known.begin(), known.end(), assignment.element) == known.end()) {
    throw UsageError("unknown criteria element \"" + assignment.element + "\" for " + std::string(site) +
                     " (known: " + Joined(known) + ")");
  }
  return assignment;
}

}  // namespace korrin::host
