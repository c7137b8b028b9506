// korrin demo: a saved search for each site, run against the local demo site,
// then run again after the site's clock has moved on, with what changed.
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "host/commands/all_commands.h"
#include "host/commands/search_runs.h"
#include "host/demo_site_process.h"
#include "host/errors.h"
#include "host/plugin_calls.h"
#include "host/searches.h"

namespace korrin::host {

namespace {

// The site is the name given to the plug-in loader, and the keywords become the search's "query"
// criterion.
struct DemoSearch {
  const char* name;
  const char* site;
  const char* keywords;
};

constexpr DemoSearch kDemoSearches[] = {
    {"cameras", "korrin_us", "camera"},
    {"guitars", "korrin_uk", "guitar"},
    {"watches", "korrin_au", "watch"},
    {"ipods", "korrin_yh", "ipod"},
};

// How many lots of each kind the second run lists by name.
constexpr std::size_t kLotsShown = 3;

// The plug-ins reach the demo site through the proxy setting.
void UseProxy(std::uint16_t port) {
  const std::string proxy = "http://127.0.0.1:" + std::to_string(port);
  setenv("http_proxy", proxy.c_str(), 1);
  // The user's own settings are cleared, as another proxy or a no_proxy exception could lead
  // requests past the demo site.
  for (const char* name :
       {"HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
}

std::filesystem::path NewDemoStore() {
  std::string folder = (std::filesystem::temp_directory_path() / "korrin-demo-XXXXXX").string();
  // mkdtemp fills in the X's in place, so the string holds the real folder name afterwards.
  if (!mkdtemp(folder.data())) throw CommandError("cannot make a folder for the demo store");
  // Only the folder exists at this point; the command's check that the store does not exist yet
  // relies on that.
  return std::filesystem::path(folder) / "searches.xml";
}

void PrintLot(const char* change, pugi::xml_node product) {
  std::cout << "    " << change << "  " << FieldOf(product, "id") << "  " << FieldOf(product, "price") << "  "
            << FieldOf(product, "name") << '\n';
}

// The summary line is printed for both runs; listLots adds up to kLotsShown new and as many closed
// lots.
void PrintChanges(pugi::xml_node search, const SearchOutcome& outcome, bool listLots) {
  std::cout << "  " << NameOf(search) << " (" << SiteOf(search) << "): total " << outcome.total << ", "
            << outcome.newProducts.size() << " new, " << outcome.updated << " updated, " << outcome.closed
            << " closed\n";
  if (!listLots) return;
  for (std::size_t i = 0; i < outcome.newProducts.size() && i < kLotsShown; ++i)
    PrintLot("new   ", outcome.newProducts[i]);
  // The outcome gives a number for closed lots, so the lots themselves are found by status in the
  // stored results. With seven closed lots, the loop stops after printing three.
  std::size_t closedShown = 0;
  for (pugi::xml_node product : ProductsOf(ResultsOf(search))) {
    if (closedShown == kLotsShown) break;
    if (FieldOf(product, "status") == kStatusClosed) PrintLot("closed", product), ++closedShown;
  }
}

}  // namespace

void AddDemoCommand(CommandLine& commandLine) {
  struct Arguments {
    std::uint32_t seed = 1;
    int minutes = 240;
  };
  // Shared, because the parser fills the values and the callback reads them after this function
  // has returned.
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add(
      "demo", "Run a saved search of every site against the local demo site, twice", [&commandLine, arguments] {
        // A copy, so the path of a new demo store does not alter the global options.
        GlobalOptions options = commandLine.Options();
        if (options.store.empty()) options.store = NewDemoStore().string();
        // Refused before anything is opened, so the demo searches cannot land among a user's saved
        // ones.
        if (std::filesystem::exists(options.store))
          throw UsageError("the demo makes its own store; " + options.store + " exists already");

        // Declared here so that it outlives both runs. The port is known only once it exists, and
        // the proxy must be set before any plug-in is loaded.
        DemoSiteProcess site(DemoSiteProgram(), arguments->seed);
        UseProxy(site.Port());
        std::cout << "korrin demo: the demo site listens on 127.0.0.1:" << site.Port() << "; the store is "
                  << options.store << "\n";

        // The nodes collected below are handles into this store's document, so it must stay open
        // until the last run is reported.
        auto store = OpenStore(options);
        std::vector<pugi::xml_node> searches;
        for (const DemoSearch& demo : kDemoSearches) {
          pugi::xml_node search = AddSearch(store->Root(), demo.name, demo.site);
          SetCriterion(CriteriaOf(search), "query", demo.keywords);
          searches.push_back(search);
        }
        // Puts the searches on disk before the first run, so they are there even if no search
        // completes.
        store->Save();

        PluginLoader loader = MakePluginLoader(options);
        std::cout << "First run:\n";
        // Asks for 200 records from record 0. Lots are not listed here, since in a fresh store
        // every lot found is new.
        bool succeeded = RunSearches(
            *store, loader, searches, 0, 200,
            [](pugi::xml_node search, const SearchOutcome& outcome) { PrintChanges(search, outcome, false); },
            [] { return true; });

        site.AdvanceClock(arguments->minutes);
        std::cout << "The demo site's clock moves on by " << arguments->minutes << " minutes.\nSecond run:\n";
        // The &= evaluates its right side even when the first run failed, so the second run takes
        // place anyway; a failure in either gives kExitFailure.
        succeeded &= RunSearches(
            *store, loader, searches, 0, 200,
            [](pugi::xml_node search, const SearchOutcome& outcome) { PrintChanges(search, outcome, true); },
            [] { return true; });
        std::cout << "See them all with: korrin --store " << options.store << " show NAME\n";
        return succeeded ? kExitSuccess : kExitFailure;
      });
  command->add_option("--seed", arguments->seed, "Seed of the demo site's catalogue")->capture_default_str();
  // The range is 1 to 10080 minutes, which is one week.
  command->add_option("--minutes", arguments->minutes, "How far the demo site's clock moves between the runs")
      ->check(CLI::Range(1, 7 * 24 * 60))
      ->capture_default_str();
}

}  // namespace korrin::host
