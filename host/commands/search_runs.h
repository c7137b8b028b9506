// Running saved searches through their plug-ins, for run and watch.
#pragma once

#include <cstdint>
#include <functional>
#include <pugixml.hpp>
#include <vector>

#include "host/plugin_calls.h"
#include "host/plugin_loader.h"
#include "host/store.h"

namespace korrin::host {

using SearchReport = std::function<void(pugi::xml_node search, const SearchOutcome& outcome)>;

// Runs each search in turn and saves the store after each, so that a later
// failure keeps the earlier results. Failures are told on standard error and
// the rest still run; `report` hears of every search that ran. `keepGoing` is
// asked before each search. False when any search failed.
bool RunSearches(Store& store, PluginLoader& loader, const std::vector<pugi::xml_node>& searches, std::uint32_t first,
                 std::uint32_t count, const SearchReport& report, const std::function<bool()>& keepGoing);

}  // namespace korrin::host
