// The plug-ins the host knows and the criteria elements each one reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korrin::host {

// korrin_us, korrin_uk, korrin_au, korrin_yh.
const std::vector<std::string>& KnownSites();

// The criteria element names of a known site, in the order its dialog saves them.
const std::vector<std::string>& CriteriaElementsOf(std::string_view site);

struct CriterionAssignment {
  std::string element;
  std::string value;
};

// "ELEMENT=VALUE" (the value may be empty or hold "="), checked against the
// site's elements. Throws UsageError naming what is wrong.
CriterionAssignment ParseAssignment(std::string_view site, std::string_view text);

}  // namespace korrin::host
