// The COM objects of the XML DOM: element and node objects, the document
// object and node lists.
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/dom_node_methods.h"
#include "platform/xml/dom_storage.h"
#include "platform/xml/xml_dom.h"

namespace korrin::platform::xml {

// Any node but the document. Only elements answer for IXMLDOMElement.
class DomNode final : public DomNodeMethods<IXMLDOMElement> {
 public:
  DomNode(std::shared_ptr<DomStorage> storage, pugi::xpath_node node) : DomNodeMethods(std::move(storage), node) {}
  DomNode(std::shared_ptr<DomStorage> storage, pugi::xml_node element, SlotKind kind)
      : DomNodeMethods(std::move(storage), element, kind) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT put_text(const std::u16string& text) override;
};

class DomDocument final : public DomNodeMethods<IXMLDOMDocument> {
 public:
  explicit DomDocument(const std::shared_ptr<DomStorage>& storage)
      : DomNodeMethods(storage, pugi::xpath_node(storage->document)) {}

  HRESULT createNode(const VARIANT& type, const std::u16string& name, const std::u16string& namespaceURI,
                     IXMLDOMNode** node) override;
};

// A snapshot of selected nodes, in document order.
class DomNodeList final : public ComObject<IXMLDOMNodeList> {
 public:
  DomNodeList(std::shared_ptr<DomStorage> storage, std::vector<pugi::xpath_node> nodes, bool only_elements);

  HRESULT get_length(LONG* length) override;
  HRESULT get_item(LONG index, IXMLDOMNode** node) override;

 private:
  // Drops the entries whose nodes were freed since the snapshot was taken.
  void ForgetFreedNodes();
  void PrefetchAhead(std::size_t index) const;

  std::shared_ptr<DomStorage> storage_;
  std::vector<pugi::xpath_node> nodes_;
  bool only_elements_;
  bool holds_leaves_ = false;
  std::uint64_t element_removals_seen_;
  std::uint64_t leaf_removals_seen_;
};

// The object for a node of `storage`: the document object for its document,
// a node object otherwise; empty for the holding area's root.
ComPtr<IXMLDOMNode> WrapNode(const std::shared_ptr<DomStorage>& storage, const pugi::xpath_node& node);
// The node object for a node known to be an element (or null: an empty pointer).
ComPtr<IXMLDOMNode> WrapElement(const std::shared_ptr<DomStorage>& storage, pugi::xml_node element);

}  // namespace korrin::platform::xml
