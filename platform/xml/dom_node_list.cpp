#include <unordered_set>
#include <vector>

#include "platform/xml/dom_call.h"
#include "platform/xml/dom_objects.h"
#include "platform/xml/dom_tree.h"

namespace korrin::platform::xml {
namespace {

bool IsLeaf(const pugi::xpath_node& node) {
  return !node.attribute() && node.node().type() != pugi::node_element && node.node().type() != pugi::node_document;
}

void CollectLive(pugi::xml_node root, std::unordered_set<const void*>& live) {
  const auto collect = [&live](pugi::xml_node node) {
    live.insert(node.internal_object());
    for (auto a = node.first_attribute(); a; a = a.next_attribute()) live.insert(a.internal_object());
  };
  collect(root);
  ForEachDescendant(root, collect);
}

}  // namespace

DomNodeList::DomNodeList(std::shared_ptr<DomStorage> storage, std::vector<pugi::xpath_node> nodes, bool only_elements)
    : storage_(std::move(storage)),
      nodes_(std::move(nodes)),
      only_elements_(only_elements),
      element_removals_seen_(storage_->element_removals),
      leaf_removals_seen_(storage_->leaf_removals) {
  if (only_elements) return;
  for (const auto& node : nodes_) holds_leaves_ = holds_leaves_ || IsLeaf(node);
}

HRESULT DomNodeList::get_length(LONG* length) {
  if (!length) return E_POINTER;
  return DomCall("IXMLDOMNodeList::get_length", [&]() -> HRESULT {
    *length = static_cast<LONG>(nodes_.size());
    return S_OK;
  });
}

HRESULT DomNodeList::get_item(LONG index, IXMLDOMNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  return DomCall("IXMLDOMNodeList::get_item", [&]() -> HRESULT {
    if (index < 0) return E_INVALIDARG;
    if (static_cast<std::size_t>(index) >= nodes_.size()) return S_FALSE;
    ForgetFreedNodes();
    if (only_elements_) PrefetchAhead(static_cast<std::size_t>(index));
    const pugi::xpath_node& entry = nodes_[static_cast<std::size_t>(index)];
    if (!entry) return E_FAIL;  // removed from the document since the selection
    *node = only_elements_ ? WrapElement(storage_, entry.node()).Detach() : WrapNode(storage_, entry).Detach();
    return *node ? S_OK : E_FAIL;
  });
}

// Callers read a list in order, and in a large results node the entries were
// last touched by the selection and have left the cache since: fetching the
// elements a few entries ahead, and the texts of nearer ones (whose elements
// have arrived by then), hides most of that latency. Only live entries are
// read: ForgetFreedNodes has run.
void DomNodeList::PrefetchAhead(std::size_t index) const {
  constexpr std::size_t kElementsAhead = 8;
  constexpr std::size_t kTextsAhead = 4;
  if (index + kElementsAhead < nodes_.size()) {
    if (const void* element = nodes_[index + kElementsAhead].node().internal_object()) {
      __builtin_prefetch(element);
      // Its first child usually comes next in the document's memory.
      __builtin_prefetch(static_cast<const char*>(element) + 64);
    }
  }
  if (index + kTextsAhead < nodes_.size()) {
    const pugi::xml_node text = nodes_[index + kTextsAhead].node().first_child();
    if (text) __builtin_prefetch(text.value());
  }
}

void DomNodeList::ForgetFreedNodes() {
  const bool elements_freed = storage_->element_removals != element_removals_seen_;
  const bool leaves_freed = holds_leaves_ && storage_->leaf_removals != leaf_removals_seen_;
  element_removals_seen_ = storage_->element_removals;
  leaf_removals_seen_ = storage_->leaf_removals;
  if (!elements_freed && !leaves_freed) return;

  // Compares addresses only: an entry's node may no longer exist.
  std::unordered_set<const void*> live;
  CollectLive(storage_->document, live);
  CollectLive(storage_->holding, live);
  for (auto& entry : nodes_) {
    const void* address = entry.attribute() ? static_cast<const void*>(entry.attribute().internal_object())
                                            : static_cast<const void*>(entry.node().internal_object());
    if (!live.count(address)) entry = pugi::xpath_node();
  }
}

}  // namespace korrin::platform::xml
