// korrin ignore: sets a product aside ("not interesting"); the plug-ins leave
// such a product alone from then on.
#include <memory>

#include "host/commands/all_commands.h"
#include "host/errors.h"
#include "host/searches.h"

namespace korrin::host {

void AddIgnoreCommand(CommandLine& commandLine) {
  struct Arguments {
    std::string name;
    std::string id;
  };
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add("ignore", "Mark a product \"not interesting\"", [&commandLine, arguments] {
    auto store = OpenStore(commandLine.Options());
    const pugi::xml_node search = RequireSearch(store->Root(), arguments->name);
    pugi::xml_node product = FindProduct(search.child("results"), arguments->id);
    // Checked before anything is changed, so an unknown id leaves the store file untouched.
    if (!product) {
      throw CommandError("search \"" + arguments->name + "\" has no product \"" + arguments->id + "\"");
    }
    pugi::xml_node status = product.child("status");
    // A product may lack the element, and pugixml ignores text set on a null node, so the mark
    // would be lost without this.
    if (!status) status = product.append_child("status");
    // Replaces whatever status was there; a product that was closed, for instance, no longer
    // counts as closed.
    status.text().set(kStatusNotInteresting);
    store->Save();
    return kExitSuccess;
  });
  command->add_option("name", arguments->name, "Name of the search")->required();
  command->add_option("id", arguments->id, "Item number of the product")->required();
}

}  // namespace korrin::host
