// The subcommands of korrin. A new command is one file that defines its Add
// function, plus one line in AddCommands.
#pragma once

#include "host/commands/command_line.h"

namespace korrin::host {

void AddSitesCommand(CommandLine& commandLine);
void AddEditCommands(CommandLine& commandLine);  // add, set, rm
void AddListCommand(CommandLine& commandLine);
void AddRunCommand(CommandLine& commandLine);
void AddShowCommand(CommandLine& commandLine);
void AddUrlCommand(CommandLine& commandLine);
void AddIgnoreCommand(CommandLine& commandLine);
void AddWatchCommand(CommandLine& commandLine);
void AddDemoCommand(CommandLine& commandLine);

inline void AddCommands(CommandLine& commandLine) {
  AddSitesCommand(commandLine);
  AddEditCommands(commandLine);
  AddListCommand(commandLine);
  AddRunCommand(commandLine);
  AddShowCommand(commandLine);
  AddUrlCommand(commandLine);
  AddIgnoreCommand(commandLine);
  AddWatchCommand(commandLine);
  AddDemoCommand(commandLine);
}

}  // namespace korrin::host
