/*
 * Runs searches one after another on a shared store and loader; a CommandError costs only the
 * search it came from, while a busy store ends the whole call.
 */
#include "host/commands/search_runs.h"

#include <iostream>

#include "host/errors.h"
#include "host/searches.h"

namespace korrin::host {

bool RunSearches(Store& store, PluginLoader& loader, const std::vector<pugi::xml_node>& searches, std::uint32_t first,
                 std::uint32_t count, const SearchReport& report, const std::function<bool()>& keepGoing) {
  bool allSucceeded = true;
  for (pugi::xml_node search : searches) {
    if (!keepGoing()) break;
    const std::string name = NameOf(search);
    try {
      const Plugin& plugin = loader.Load(SiteOf(search));
      const SearchOutcome outcome = RunSearch(plugin, store.Document(), search, first, count);
      // Saved before the report, so what is told is already on disk, partial results of a failed
      // search included.
      store.Save();
      report(search, outcome);
      if (outcome.Failed()) {
        std::string reasons;
        for (const auto& error : outcome.errors) reasons += (reasons.empty() ? "" : "; ") + error;
        std::cerr << "korrin: search \"" << name << "\" failed: " << reasons << '\n';
        allSucceeded = false;
      }
    } catch (const StoreBusyError&) {
      // Passed on so the caller can decide; watch, for one, waits for its next round.
      throw;
    } catch (const CommandError& error) {
      std::cerr << "korrin: search \"" << name << "\" failed: " << error.what() << '\n';
      allSucceeded = false;
    }
  }
  return allSucceeded;
}

}  // namespace korrin::host
