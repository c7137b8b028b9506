// korrin list: the saved searches with their last run and counts by status.
#include <iostream>
#include <memory>

#include "host/commands/all_commands.h"
#include "host/errors.h"
#include "host/output_format.h"
#include "host/searches.h"

namespace korrin::host {

void AddListCommand(CommandLine& commandLine) {
  auto format = std::make_shared<std::string>("table");
  CLI::App* command = commandLine.Add("list", "List the saved searches", [&commandLine, format] {
    // Comes before the store is opened, so a format that is rejected costs no wait for the lock.
    const OutputFormat outputFormat = ParseOutputFormat(*format);
    auto store = OpenStore(commandLine.Options());
    // Each row below must give its eight values in the order of these headings.
    Table table{{"name", "site", "last_run", "total", "new", "updated", "closed", "not_interesting"}, {}, -1};
    for (pugi::xml_node search : SearchesOf(store->Root())) {
      const pugi::xml_node results = search.child("results");
      const StatusCounts counts = CountStatuses(results);
      // pugixml gives an empty string for a missing attribute, which the table shows as "never".
      const std::string lastRun = search.attribute("last-run").value();
      const std::string total = TotalOf(results);
      // An empty total becomes "-", which keeps it apart from a real total of 0. The count called
      // fresh goes under "new".
      table.rows.push_back({NameOf(search), SiteOf(search), lastRun.empty() ? "never" : lastRun,
                            total.empty() ? "-" : total, std::to_string(counts.fresh), std::to_string(counts.updated),
                            std::to_string(counts.closed), std::to_string(counts.notInteresting)});
    }
    PrintTable(std::cout, table, outputFormat, false);
    return kExitSuccess;
  });
  command->add_option("--format", *format, "table, csv or json");
}

}  // namespace korrin::host
