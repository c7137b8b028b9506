// korrin url: the address of a product's item page.
#include <iostream>
#include <memory>

#include "host/commands/all_commands.h"
#include "host/errors.h"
#include "host/plugin_calls.h"
#include "host/plugin_messages.h"
#include "host/searches.h"

namespace korrin::host {

void AddUrlCommand(CommandLine& commandLine) {
  struct Arguments {
    std::string name;
    std::string id;
  };
  // Filled by the parser later on, so it has to outlive this function; the callback shares it.
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add("url", "Print the address of a product's item page", [&commandLine, arguments] {
    auto store = OpenStore(commandLine.Options());
    const pugi::xml_node search = RequireSearch(store->Root(), arguments->name);
    const pugi::xml_node product = FindProduct(search.child("results"), arguments->id);
    // Tested before a plug-in is loaded, so a wrong id is reported even if the plug-in is missing.
    if (!product) {
      throw CommandError("search \"" + arguments->name + "\" has no product \"" + arguments->id + "\"");
    }
    PluginLoader loader = MakePluginLoader(commandLine.Options());
    const Plugin& plugin = loader.Load(SiteOf(search));
    PluginMessages messages;
    // The document and product belong to the store, which must stay open during the call. The
    // store is not saved, so the command leaves the file as it was.
    std::cout << LotURL(plugin, store->Document(), product) << '\n';
    return kExitSuccess;
  });
  command->add_option("name", arguments->name, "Name of the search")->required();
  command->add_option("id", arguments->id, "Item number of the product")->required();
}

}  // namespace korrin::host
