// What every command shares: the global options, the store and the plug-ins,
// and the table of subcommands that main fills from AddCommands.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/plugin_loader.h"
#include "host/store.h"

namespace korrin::host {

struct GlobalOptions {
  std::string store;    // --store
  std::string plugins;  // --plugins
};

// Opens the store named by the options (locks and reads it).
std::unique_ptr<Store> OpenStore(const GlobalOptions& options);
PluginLoader MakePluginLoader(const GlobalOptions& options);

class CommandLine {
 public:
  using Run = std::function<int()>;

  CommandLine(CLI::App& app, GlobalOptions& options) : app_(app), options_(options) {}

  // A subcommand; `run` is called after the whole command line has been parsed
  // and gives the exit status. It may throw UsageError or CommandError.
  CLI::App* Add(const std::string& name, const std::string& description, Run run);

  const GlobalOptions& Options() const { return options_; }
  // Runs the subcommand that was parsed.
  int RunChosen() const;

 private:
  CLI::App& app_;
  GlobalOptions& options_;
  std::vector<std::pair<CLI::App*, Run>> commands_;
};

}  // namespace korrin::host
