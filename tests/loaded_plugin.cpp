/*
 * Opens a deliverable's library from the plug-in folder and looks up its three exports, gathering
 * failures as text in error_.
 */
#include "tests/loaded_plugin.h"

#include <dlfcn.h>

#include <map>
#include <memory>

namespace korrin::scenario {

template <class Function>
Function LoadedPlugin::Symbol(const char* name) {
  void* address = dlsym(handle_, name);
  // Appended, so one load names each missing export.
  if (!address) error_ += std::string("no export ") + name + "; ";
  return reinterpret_cast<Function>(address);
}

LoadedPlugin::LoadedPlugin(const std::string& deliverable) {
  const std::string path = std::string(KORRIN_PLUGIN_DIR) + "/" + deliverable + ".so";
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = dlerror();
    return;
  }
  getAuctionName_ = Symbol<GetAuctionNameFn>("GetAuctionName");
  getAuctionResults_ = Symbol<GetAuctionResultsFn>("GetAuctionResults");
  getLotURL_ = Symbol<GetLotURLFn>("GetLotURL");
}

const LoadedPlugin& Plugin(const std::string& deliverable) {
  // Keeps plug-ins until the process exits, so returned references stay valid while others are
  // added. A failed load is kept too and not retried.
  static std::map<std::string, std::unique_ptr<LoadedPlugin>> loaded;
  auto& plugin = loaded[deliverable];
  if (!plugin) plugin = std::make_unique<LoadedPlugin>(deliverable);
  return *plugin;
}

}  // namespace korrin::scenario
