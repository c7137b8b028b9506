// korrin: saved auction searches run through the site plug-ins.
#include <CLI/CLI.hpp>
#include <iostream>

#include "host/commands/all_commands.h"
#include "host/errors.h"

int main(int argc, char** argv) {
  using namespace korrin::host;
  CLI::App app{"Saved auction searches, run through the Korrin site plug-ins", "korrin"};
  app.require_subcommand(1);
  GlobalOptions options;
  app.add_option("--store", options.store, "The searches file (default: $XDG_DATA_HOME/korrin/searches.xml)");
  app.add_option("--plugins", options.plugins, "A folder to look for plug-ins in first");
  CommandLine commandLine(app, options);
  AddCommands(commandLine);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    // An unknown command reaches CLI11 as a stray argument, reported only as
    // a missing subcommand: name it instead.
    const std::vector<std::string> stray = app.remaining();
    if (!stray.empty() && !app.get_subcommands().size()) {
      std::cerr << "korrin: unknown command \"" << stray.front() << "\"\n(see korrin --help)\n";
    } else {
      std::cerr << "korrin: " << error.what() << "\n(see korrin --help)\n";
    }
    return kExitUsage;
  }

  try {
    return commandLine.RunChosen();
  } catch (const UsageError& error) {
    std::cerr << "korrin: " << error.what() << '\n';
    return kExitUsage;
  } catch (const std::exception& error) {
    std::cerr << "korrin: " << error.what() << '\n';
    return kExitFailure;
  }
}
