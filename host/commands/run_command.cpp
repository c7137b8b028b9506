// korrin run: runs saved searches and tells what changed.
#include <iostream>
#include <memory>

#include "host/commands/all_commands.h"
#include "host/commands/search_runs.h"
#include "host/errors.h"
#include "host/searches.h"

namespace korrin::host {

void AddRunCommand(CommandLine& commandLine) {
  struct Arguments {
    std::vector<std::string> names;
    bool all = false;
    std::uint32_t first = 0;
    std::uint32_t count = 200;
  };
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add("run", "Run saved searches", [&commandLine, arguments] {
    // True when both or neither are given. With no names and no --all it compares true with true;
    // with names and --all, false with false. Exactly one of them makes the sides differ and
    // passes.
    if (arguments->names.empty() == !arguments->all) {
      throw UsageError("run needs either the names of searches or --all");
    }
    auto store = OpenStore(commandLine.Options());
    // These are handles into the store's document, so the store must stay open while they are
    // used.
    std::vector<pugi::xml_node> searches;
    if (arguments->all) {
      searches = SearchesOf(store->Root());
    } else {
      // All names are checked before anything runs.
      for (const auto& name : arguments->names) searches.push_back(RequireSearch(store->Root(), name));
    }
    PluginLoader loader = MakePluginLoader(commandLine.Options());
    const bool succeeded = RunSearches(
        *store, loader, searches, arguments->first, arguments->count,
        [](pugi::xml_node search, const SearchOutcome& outcome) {
          // After a failure the statuses may still be those of the run before.
          if (outcome.Failed()) {
            // The reasons are not printed here, as RunSearches writes them to standard error right
            // after this report.
            std::cout << NameOf(search) << ": failed, total " << outcome.total << std::endl;
            return;
          }
          // std::endl flushes, so each line appears as its search ends, even when the output goes
          // to a pipe.
          std::cout << NameOf(search) << ": total " << outcome.total << ", " << outcome.newProducts.size() << " new, "
                    << outcome.updated << " updated, " << outcome.closed << " closed" << std::endl;
        },
        [] { return true; });
    // One failed search is enough for kExitFailure, though the others have run and been saved.
    return succeeded ? kExitSuccess : kExitFailure;
  });
  command->add_option("names", arguments->names, "Names of the searches to run");
  command->add_flag("--all", arguments->all, "Run every saved search");
  // With --first 200 and --count 200, the records asked for are 200 to 399.
  command->add_option("--first", arguments->first, "First record wanted (0-based)")->capture_default_str();
  command->add_option("--count", arguments->count, "Number of records wanted")->capture_default_str();
}

}  // namespace korrin::host
