// korrin watch: runs every saved search at an interval and prints the new lots
// until interrupted.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "host/commands/all_commands.h"
#include "host/commands/search_runs.h"
#include "host/errors.h"
#include "host/searches.h"

namespace korrin::host {

namespace {

volatile sig_atomic_t g_stopRequested = 0;

void RequestStop(int) { g_stopRequested = 1; }

// The first SIGINT or SIGTERM asks for a stop after the current search; the
// handler then resets, so a second one ends korrin at once.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool KeepWatching() { return g_stopRequested == 0; }

// Sleeps in short steps so that a stop request is seen promptly.
void SleepUntil(std::chrono::steady_clock::time_point wakeUp) {
  constexpr std::chrono::milliseconds kStep{100};
  while (KeepWatching()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= wakeUp) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kStep, wakeUp - now));
  }
}

void PrintNewLots(pugi::xml_node search, const SearchOutcome& outcome) {
  for (pugi::xml_node product : outcome.newProducts) {
    std::cout << NameOf(search) << ": new " << FieldOf(product, "id") << "  " << FieldOf(product, "price") << "  "
              << FieldOf(product, "name") << '\n';
  }
  std::cout.flush();
}

// One round under the store's lock, released before the wait.
void RunRound(const GlobalOptions& options, PluginLoader& loader) {
  try {
    auto store = OpenStore(options);
    RunSearches(*store, loader, SearchesOf(store->Root()), 0, 200, PrintNewLots, KeepWatching);
  } catch (const StoreBusyError& error) {
    // Another korrin is busy with the store; the next round tries again.
    std::cerr << "korrin: " << error.what() << '\n';
  }
}

}  // namespace

void AddWatchCommand(CommandLine& commandLine) {
  auto minutes = std::make_shared<double>(15);
  CLI::App* command =
      commandLine.Add("watch", "Run every search at an interval, print new lots", [&commandLine, minutes] {
        constexpr double kLongestIntervalMinutes = 7 * 24 * 60;
        if (!(*minutes > 0) || *minutes > kLongestIntervalMinutes) {
          throw UsageError("--every must be a number of minutes above 0 and at most a week");
        }
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::ratio<60>>(*minutes));
        CatchStopSignals();
        PluginLoader loader = MakePluginLoader(commandLine.Options());
        std::cout << "korrin: watching every " << *minutes << " minutes; interrupt to stop" << std::endl;
        while (KeepWatching()) {
          const auto nextRound = std::chrono::steady_clock::now() + interval;
          RunRound(commandLine.Options(), loader);
          SleepUntil(nextRound);
        }
        return kExitSuccess;
      });
  command->add_option("--every", *minutes, "Minutes between rounds")->capture_default_str();
}

}  // namespace korrin::host
