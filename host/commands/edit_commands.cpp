// korrin add, set, rm: creating, changing and removing saved searches.
#include <iostream>
#include <memory>

#include "host/commands/all_commands.h"
#include "host/errors.h"
#include "host/searches.h"
#include "host/site_criteria.h"

namespace korrin::host {

namespace {

// Checks every assignment before any is applied, so a bad one changes nothing.
std::vector<CriterionAssignment> ParseAssignments(const std::string& site, const std::vector<std::string>& texts) {
  std::vector<CriterionAssignment> assignments;
  for (const auto& text : texts) assignments.push_back(ParseAssignment(site, text));
  return assignments;
}

// Works in the order given, so of two assignments to the same element the later is set last. The
// changes stay in memory until the caller saves the store.
void Apply(pugi::xml_node search, const std::vector<CriterionAssignment>& assignments) {
  const pugi::xml_node criteria = CriteriaOf(search);
  for (const auto& assignment : assignments) SetCriterion(criteria, assignment.element, assignment.value);
}

void AddAddCommand(CommandLine& commandLine) {
  struct Arguments {
    std::string name;
    std::string site;
    std::vector<std::string> assignments;
  };
  // The parser writes into this object after the function has returned; the callback's copy of the
  // pointer keeps it alive.
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add("add", "Add a saved search", [&commandLine, arguments] {
    // required() only asks that the argument be there, so an empty string in quotes still gets
    // this far.
    if (arguments->name.empty()) throw UsageError("a search needs a name that is not empty");
    // Done before the store is opened, as --site already tells which criteria apply; a bad
    // assignment then never takes the lock.
    const auto assignments = ParseAssignments(arguments->site, arguments->assignments);
    auto store = OpenStore(commandLine.Options());
    // Names must be unique because set, rm, run and the other commands find a search by its name
    // alone.
    if (FindSearch(store->Root(), arguments->name)) {
      throw CommandError("a search named \"" + arguments->name + "\" already exists");
    }
    Apply(AddSearch(store->Root(), arguments->name, arguments->site), assignments);
    store->Save();
    return kExitSuccess;
  });
  command->add_option("name", arguments->name, "Name of the new search")->required();
  // Checks the name against the known sites, not the installed plug-ins: korrin sites skips known
  // sites whose plug-in is not found, yet they pass here.
  command->add_option("--site", arguments->site, "Site plug-in of the search")
      ->required()
      ->check(CLI::IsMember(KnownSites()));
  command->add_option("--set", arguments->assignments, "A criterion, ELEMENT=VALUE (repeatable)");
}

void AddSetCommand(CommandLine& commandLine) {
  struct Arguments {
    std::string name;
    std::vector<std::string> assignments;
  };
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command = commandLine.Add("set", "Change criteria of a saved search", [&commandLine, arguments] {
    // Unlike in add, the store comes first, because the site that decides which criteria are valid
    // is read from the saved search.
    auto store = OpenStore(commandLine.Options());
    const pugi::xml_node search = RequireSearch(store->Root(), arguments->name);
    // The argument is evaluated in full before Apply starts, so all assignments are parsed before
    // the first one is set.
    Apply(search, ParseAssignments(SiteOf(search), arguments->assignments));
    store->Save();
    return kExitSuccess;
  });
  command->add_option("name", arguments->name, "Name of the search")->required();
  command->add_option("criteria", arguments->assignments, "Criteria, ELEMENT=VALUE")->required();
}

void AddRemoveCommand(CommandLine& commandLine) {
  auto name = std::make_shared<std::string>();
  CLI::App* command = commandLine.Add("rm", "Remove a saved search and its results", [&commandLine, name] {
    auto store = OpenStore(commandLine.Options());
    // Removes the whole subtree, results included. RequireSearch is evaluated first, so if it
    // throws, nothing is removed or saved.
    store->Root().remove_child(RequireSearch(store->Root(), *name));
    store->Save();
    return kExitSuccess;
  });
  command->add_option("name", *name, "Name of the search")->required();
}

}  // namespace

void AddEditCommands(CommandLine& commandLine) {
  AddAddCommand(commandLine);
  AddSetCommand(commandLine);
  AddRemoveCommand(commandLine);
}

}  // namespace korrin::host
