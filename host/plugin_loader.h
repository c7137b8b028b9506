// Finding a site's plug-in file, loading it and looking up its exports.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin/exports.h"

namespace korrin::host {

// A loaded plug-in. The dialog exports may be missing; the three the host's
// commands call are required.
struct Plugin {
  std::string site;  // the deliverable's name, e.g. "korrin_yh"
  std::filesystem::path file;
  ShowAuctionFn showAuction = nullptr;
  CloseAuctionFn closeAuction = nullptr;
  SaveAuctionFn saveAuction = nullptr;
  LoadAuctionFn loadAuction = nullptr;
  GetAuctionNameFn getAuctionName = nullptr;
  GetAuctionResultsFn getAuctionResults = nullptr;
  GetLotURLFn getLotURL = nullptr;
};

// The folders searched, in order: --plugins, KORRIN_PLUGIN_PATH (folders
// separated by ":"), the installed library folder (lib/korrin beside the
// executable's bin), the korrin executable's own folder (the build tree puts
// the plug-ins beside it).
std::vector<std::filesystem::path> PluginFolders(const std::string& pluginsOption);

class PluginLoader {
 public:
  explicit PluginLoader(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  // The first "<site>.so" in the folders, or nothing.
  std::optional<std::filesystem::path> Find(const std::string& site) const;
  // Loads the site's plug-in once per process. Throws CommandError naming the
  // site, the file and what failed.
  const Plugin& Load(const std::string& site);

  const std::vector<std::filesystem::path>& Folders() const { return folders_; }

 private:
  std::vector<std::filesystem::path> folders_;
  std::map<std::string, std::unique_ptr<Plugin>> loaded_;
};

}  // namespace korrin::host
