// korrin sites: the plug-ins found, with their display names.
#include <iostream>

#include "host/commands/all_commands.h"
#include "host/errors.h"
#include "host/output_format.h"
#include "host/plugin_calls.h"
#include "host/site_criteria.h"

namespace korrin::host {

void AddSitesCommand(CommandLine& commandLine) {
  commandLine.Add("sites", "List the site plug-ins found and their names", [&commandLine] {
    // No store is opened, so this works while another korrin holds the lock.
    PluginLoader loader = MakePluginLoader(commandLine.Options());
    Table table{{"site", "name", "file"}, {}, -1};
    int status = kExitSuccess;
    for (const auto& site : KnownSites()) {
      // A known site without a plug-in is left out silently; one that is found but fails below is
      // reported, and the rest are still listed.
      if (!loader.Find(site)) continue;
      try {
        const Plugin& plugin = loader.Load(site);
        table.rows.push_back({site, AuctionName(plugin), plugin.file.string()});
      } catch (const CommandError& error) {
        std::cerr << "korrin: " << error.what() << '\n';
        status = kExitFailure;
      }
    }
    // An empty table after failures does not mean that nothing was found, and those errors are
    // already printed, so the status is tested too.
    if (table.rows.empty() && status == kExitSuccess) {
      std::string folders;
      for (const auto& folder : loader.Folders()) folders += (folders.empty() ? "" : ", ") + folder.string();
      throw CommandError("no site plug-ins found in " + folders);
    }
    PrintTable(std::cout, table, OutputFormat::kTable, false);
    return status;
  });
}

}  // namespace korrin::host
