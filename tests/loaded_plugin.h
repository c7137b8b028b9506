// A deliverable's shared library loaded the way a host loads it (dlopen, the
// exports by name), kept for the whole test run as a host keeps it.
#pragma once

#include <string>

#include "plugin/exports.h"

namespace korrin::scenario {

class LoadedPlugin {
 public:
  explicit LoadedPlugin(const std::string& deliverable);
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // Empty when the library and all its exports were found.
  const std::string& Error() const { return error_; }
  GetAuctionNameFn GetAuctionName() const { return getAuctionName_; }
  GetAuctionResultsFn GetAuctionResults() const { return getAuctionResults_; }
  GetLotURLFn GetLotURL() const { return getLotURL_; }

 private:
  // The export, or null with the name noted in the error.
  template <class Function>
  Function Symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
  GetAuctionNameFn getAuctionName_ = nullptr;
  GetAuctionResultsFn getAuctionResults_ = nullptr;
  GetLotURLFn getLotURL_ = nullptr;
};

// The deliverable's plug-in from the build's bin folder, loaded once.
const LoadedPlugin& Plugin(const std::string& deliverable);

}  // namespace korrin::scenario
