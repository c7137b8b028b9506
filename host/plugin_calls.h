// The host's calls into a plug-in's exports, with the buffer handling and the
// checks each one needs.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "host/plugin_loader.h"
#include "platform/xml/host_document.h"

namespace korrin::host {

// The site's display name (GetAuctionName).
std::string AuctionName(const Plugin& plugin);

// The address of a product's item page (GetLotURL), growing the buffer while
// the plug-in says it is too small. Throws CommandError when it cannot make one.
std::string LotURL(const Plugin& plugin, platform::xml::HostDocument& document, pugi::xml_node product);

struct SearchOutcome {
  std::uint32_t total = 0;
  std::vector<pugi::xml_node> newProducts;  // products the search added
  int updated = 0;
  int closed = 0;
  std::vector<std::string> errors;  // what the plug-in reported with the error icon
  bool Failed() const { return !errors.empty(); }
};

// Runs one saved search (GetAuctionResults on its criteria and results nodes)
// and records the time in the search's "last-run" attribute.
SearchOutcome RunSearch(const Plugin& plugin, platform::xml::HostDocument& document, pugi::xml_node search,
                        std::uint32_t first, std::uint32_t count);

}  // namespace korrin::host
