// korrin show: the products of a saved search.
#include <unistd.h>

#include <iostream>
#include <memory>

#include "host/commands/all_commands.h"
#include "host/errors.h"
#include "host/output_format.h"
#include "host/searches.h"

namespace korrin::host {

void AddShowCommand(CommandLine& commandLine) {
  struct Arguments {
    std::string name;
    std::string status;
    std::string format = "table";
  };
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add("show", "Show the products of a saved search", [&commandLine, arguments] {
    // Settled before the store is opened, so a rejected format does not touch the lock.
    const OutputFormat format = ParseOutputFormat(arguments->format);
    auto store = OpenStore(commandLine.Options());
    const pugi::xml_node search = RequireSearch(store->Root(), arguments->name);
    // The same list gives the headings and the lookups for each row, so columns and values stay in
    // step.
    const auto& fields = ProductFields();
    Table table{fields, {}, 1};
    for (pugi::xml_node product : ProductsOf(search.child("results"))) {
      // An empty status means no filter, and every product is shown.
      if (!arguments->status.empty() && FieldOf(product, "status") != arguments->status) continue;
      std::vector<std::string> row;
      for (const auto& field : fields) row.push_back(FieldOf(product, field.c_str()));
      table.rows.push_back(std::move(row));
    }
    // The colour question is asked of standard output because that is where the table goes.
    PrintTable(std::cout, table, format, ColourWanted(STDOUT_FILENO));
    return kExitSuccess;
  });
  command->add_option("name", arguments->name, "Name of the search")->required();
  // Checked while parsing, so a misspelt status is an error rather than an empty table.
  command->add_option("--status", arguments->status, "Only products of this status")
      ->check(CLI::IsMember(StatusValues()));
  command->add_option("--format", arguments->format, "table, csv or json");
}

}  // namespace korrin::host
