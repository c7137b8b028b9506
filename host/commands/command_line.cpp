/*
 * Builds the store and the plug-in loader from the global options, and pairs each subcommand with
 * the function to run once parsing is done.
 */
#include "host/commands/command_line.h"

#include "host/errors.h"
#include "host/store_settings.h"

namespace korrin::host {

std::unique_ptr<Store> OpenStore(const GlobalOptions& options) {
  return std::make_unique<Store>(StorePath(options.store), LockTimeout());
}

PluginLoader MakePluginLoader(const GlobalOptions& options) { return PluginLoader(PluginFolders(options.plugins)); }

CLI::App* CommandLine::Add(const std::string& name, const std::string& description, Run run) {
  CLI::App* command = app_.add_subcommand(name, description);
  commands_.emplace_back(command, std::move(run));
  return command;
}

int CommandLine::RunChosen() const {
  // Goes in order of registration; the first parsed command supplies the exit status.
  for (const auto& [command, run] : commands_) {
    if (command->parsed()) return run();
  }
  throw UsageError("no command given (see korrin --help)");
}

}  // namespace korrin::host
