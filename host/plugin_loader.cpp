/*
 * Turns a site name into a table of function pointers from a shared library. PluginFolders builds
 * an ordered folder list of the kind a PluginLoader searches. Load answers from its cache if it
 * can; otherwise it checks the name, lets Find pick the file, opens it, looks up the exports and
 * stores the result.
 */
#include "host/plugin_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "host/errors.h"
#include "host/site_criteria.h"

#ifndef KORRIN_INSTALLED_PLUGIN_FOLDER
// Taken relative to the executable's folder unless the build defines another value: with korrin in
// /opt/korrin/bin, PluginFolders arrives at /opt/korrin/lib/korrin.
#define KORRIN_INSTALLED_PLUGIN_FOLDER "../lib/korrin"
#endif

namespace korrin::host {

namespace {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // An empty path stands for failure, and PluginFolders then leaves out both folders that depend
  // on it.
  return error ? std::filesystem::path() : executable.parent_path();
}

std::string FolderList(const std::vector<std::filesystem::path>& folders) {
  std::string text;
  for (const auto& folder : folders) text += (text.empty() ? "" : ", ") + folder.string();
  return text.empty() ? "(no folders)" : text;
}

template <class Function>
Function Export(void* library, const char* name) {
  // dlsym gives null for a name the library does not export. Load decides which of these nulls are
  // acceptable.
  return reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

std::vector<std::filesystem::path> PluginFolders(const std::string& pluginsOption) {
  std::vector<std::filesystem::path> folders;
  if (!pluginsOption.empty()) folders.emplace_back(pluginsOption);
  if (const char* path = std::getenv("KORRIN_PLUGIN_PATH")) {
    std::string_view rest = path;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      const std::string_view folder = rest.substr(0, colon);
      // Empty pieces are skipped, so "/a::/b" gives /a and /b. An empty folder would otherwise
      // make Find look in the current directory.
      if (!folder.empty()) folders.emplace_back(std::string(folder));
      // The last piece needs its own case: npos + 1 wraps round to 0, so rest would never shrink
      // and the loop would not end.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  // The installed folder is found from the executable, so that an installed
  // tree can be moved as a whole.
  if (auto own = ExecutableFolder(); !own.empty()) {
    folders.push_back((own / KORRIN_INSTALLED_PLUGIN_FOLDER).lexically_normal());
    folders.push_back(own);
  }
  return folders;
}

std::optional<std::filesystem::path> PluginLoader::Find(const std::string& site) const {
  for (const auto& folder : folders_) {
    const auto file = folder / (site + ".so");
    std::error_code error;
    // The error_code overload does not throw, so a folder that is missing or unreadable is passed
    // over and the search goes on to the next.
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

const Plugin& PluginLoader::Load(const std::string& site) {
  if (const auto known = loaded_.find(site); known != loaded_.end()) return *known->second;

  const auto& sites = KnownSites();
  // The name is checked before Find makes it part of a file name, so a name outside KnownSites
  // never reaches the file system.
  if (std::find(sites.begin(), sites.end(), site) == sites.end()) {
    throw CommandError("\"" + site + "\" is not a korrin site plug-in");
  }
  const auto file = Find(site);
  if (!file) throw CommandError("no plug-in " + site + ".so in " + FolderList(folders_));

  // Never closed: the platform objects a plug-in made may outlive the call
  // that made them, so its code stays mapped until the process ends.
  void* library = ::dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW resolves function references during loading, so a plug-in with an undefined function
  // fails here and not in the middle of a later call.
  if (!library) throw CommandError("cannot load the plug-in " + file->string() + ": " + ::dlerror());

  auto plugin = std::make_unique<Plugin>();
  plugin->site = site;
  plugin->file = *file;
  plugin->showAuction = Export<ShowAuctionFn>(library, "ShowAuction");
  plugin->closeAuction = Export<CloseAuctionFn>(library, "CloseAuction");
  plugin->saveAuction = Export<SaveAuctionFn>(library, "SaveAuction");
  plugin->loadAuction = Export<LoadAuctionFn>(library, "LoadAuction");
  plugin->getAuctionName = Export<GetAuctionNameFn>(library, "GetAuctionName");
  plugin->getAuctionResults = Export<GetAuctionResultsFn>(library, "GetAuctionResults");
  plugin->getLotURL = Export<GetLotURLFn>(library, "GetLotURL");

  // All missing names are gathered first, so that one message lists them together.
  std::string missing;
  if (!plugin->getAuctionName) missing += " GetAuctionName";
  if (!plugin->getAuctionResults) missing += " GetAuctionResults";
  if (!plugin->getLotURL) missing += " GetLotURL";
  if (!missing.empty()) throw CommandError("the plug-in " + file->string() + " does not export" + missing);

  // Only a plug-in that passed the checks is cached. It lives on the heap, so the returned
  // reference stays valid while the map grows, for as long as the loader exists.
  return *(loaded_[site] = std::move(plugin));
}

}  // namespace korrin::host
