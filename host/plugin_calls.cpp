#include "host/plugin_calls.h"

#include <chrono>
#include <ctime>
#include <set>

#include "host/errors.h"
#include "host/plugin_messages.h"
#include "host/searches.h"

namespace korrin::host {

namespace {

constexpr std::uint32_t kNameCapacity = 256;
constexpr std::uint32_t kFirstAddressCapacity = 256;
constexpr std::uint32_t kLargestAddressCapacity = 1u << 20;
// GetLotURL leaves the buffer alone when it fails for any reason but a short
// buffer, for which it writes an empty string: a mark in the first byte tells
// the two apart.
constexpr char kUntouchedMark = '\x7f';

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

}  // namespace

std::string AuctionName(const Plugin& plugin) {
  std::string buffer(kNameCapacity, '\0');
  std::uint32_t length = kNameCapacity;
  plugin.getAuctionName(buffer.data(), &length);
  buffer.resize(length < kNameCapacity ? length : kNameCapacity - 1);
  return buffer;
}

std::string LotURL(const Plugin& plugin, platform::xml::HostDocument& document, pugi::xml_node product) {
  const ComPtr<IXMLDOMNode> node = document.Node(product);
  for (std::uint32_t capacity = kFirstAddressCapacity; capacity <= kLargestAddressCapacity; capacity *= 2) {
    std::string buffer(capacity, '\0');
    buffer[0] = kUntouchedMark;
    std::uint32_t length = capacity;
    if (plugin.getLotURL(node.Get(), buffer.data(), &length) && length >= 1 && length <= capacity) {
      buffer.resize(length - 1);
      return buffer;
    }
    if (buffer[0] != '\0') break;  // not a matter of room
  }
  throw CommandError(plugin.site + " could not make the address of item \"" + FieldOf(product, "id") + "\"");
}

SearchOutcome RunSearch(const Plugin& plugin, platform::xml::HostDocument& document, pugi::xml_node search,
                        std::uint32_t first, std::uint32_t count) {
  const pugi::xml_node criteria = CriteriaOf(search);
  const pugi::xml_node results = ResultsOf(search);
  std::set<pugi::xml_node> before;
  for (pugi::xml_node product : ProductsOf(results)) before.insert(product);

  SearchOutcome outcome;
  {
    PluginMessages messages;
    // The node objects hold the document's storage while the plug-in works;
    // they are released before the host touches the document again.
    const ComPtr<IXMLDOMNode> criteriaNode = document.Node(criteria);
    const ComPtr<IXMLDOMNode> resultsNode = document.Node(results);
    outcome.total = plugin.getAuctionResults(criteriaNode.Get(), resultsNode.Get(), first, count);
    outcome.errors = messages.Errors();
  }

  for (pugi::xml_node product : ProductsOf(results)) {
    if (!before.contains(product)) outcome.newProducts.push_back(product);
  }
  const StatusCounts counts = CountStatuses(results);
  outcome.updated = counts.updated;
  outcome.closed = counts.closed;
  SetAttribute(search, "last-run", UtcNow());
  return outcome;
}

}  // namespace korrin::host
