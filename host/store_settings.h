// Where the searches are kept and how long to wait for another korrin, from
// the command line and the environment.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace korrin::host {

// --store, else KORRIN_STORE, else $XDG_DATA_HOME/korrin/searches.xml, else
// ~/.local/share/korrin/searches.xml. Throws UsageError when none can be made.
std::filesystem::path StorePath(const std::string& storeOption);

// KORRIN_LOCK_TIMEOUT_SECONDS, else 5 s. Throws UsageError for a value that is
// not a number of seconds.
std::chrono::milliseconds LockTimeout();

}  // namespace korrin::host
