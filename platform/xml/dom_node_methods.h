// The IXMLDOMNode methods, shared by the element and node object and the
// document object: each holds one registered slot on its node.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/com/com_object.h"
#include "platform/xml/dom_storage.h"
#include "platform/xml/xml_dom.h"

namespace korrin::platform::xml {

namespace node_operations {
// S_FALSE with a null result means no match; a pattern that does not compile gives E_INVALIDARG,
// and a slot whose node is gone gives E_FAIL.
HRESULT SelectSingleNode(const NodeSlot& self, const std::u16string& pattern, IXMLDOMNode** result);
// Finding nothing is still S_OK here: the caller gets an empty list, not a null one.
HRESULT SelectNodes(const NodeSlot& self, const std::u16string& pattern, IXMLDOMNodeList** result);
HRESULT GetNodeTypedValue(const NodeSlot& self, VARIANT* value);
// Gives S_FALSE and null for an attribute, for the document, and for a detached node directly
// under the holding area's root.
HRESULT GetParentNode(const NodeSlot& self, IXMLDOMNode** parent);
// Accepts only a DomNode that is not an attribute. On success `result`, which may be null,
// receives `new_child` itself with one more reference; if the move crossed documents, its slot now
// points at the copy.
HRESULT AppendChild(const NodeSlot& self, IXMLDOMNode* new_child, IXMLDOMNode** result);
HRESULT GetNodeName(const NodeSlot& self, std::u16string* name);
HRESULT GetText(const NodeSlot& self, std::u16string* text);
}  // namespace node_operations

template <class Interface>
class DomNodeMethods : public ComObject<Interface> {
 public:
  HRESULT selectSingleNode(const std::u16string& pattern, IXMLDOMNode** result) override {
    return node_operations::SelectSingleNode(slot_, pattern, result);
  }
  HRESULT selectNodes(const std::u16string& pattern, IXMLDOMNodeList** result) override {
    return node_operations::SelectNodes(slot_, pattern, result);
  }
  HRESULT get_nodeTypedValue(VARIANT* value) override { return node_operations::GetNodeTypedValue(slot_, value); }
  HRESULT get_parentNode(IXMLDOMNode** parent) override { return node_operations::GetParentNode(slot_, parent); }
  HRESULT appendChild(IXMLDOMNode* new_child, IXMLDOMNode** result) override {
    return node_operations::AppendChild(slot_, new_child, result);
  }
  HRESULT get_nodeName(std::u16string* name) override { return node_operations::GetNodeName(slot_, name); }
  HRESULT get_text(std::u16string* text) override { return node_operations::GetText(slot_, text); }

  const NodeSlot& Slot() const { return slot_; }
  NodeSlot& Slot() { return slot_; }

 protected:
  DomNodeMethods(std::shared_ptr<DomStorage> storage, pugi::xpath_node node) : slot_(std::move(storage), node) {}
  DomNodeMethods(std::shared_ptr<DomStorage> storage, pugi::xml_node element, SlotKind kind)
      : slot_(std::move(storage), element, kind) {}

 private:
  // The storage's registry links slots by address, and NodeSlot deletes its copy operations, so
  // objects of this class cannot be copied either.
  NodeSlot slot_;
};

}  // namespace korrin::platform::xml
