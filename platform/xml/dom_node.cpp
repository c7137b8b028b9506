#include <string>

#include "platform/system/code_page.h"
#include "platform/xml/dom_call.h"
#include "platform/xml/dom_objects.h"
#include "platform/xml/dom_tree.h"

namespace korrin::platform::xml {

HRESULT DomNode::QueryInterface(REFIID iid, void** object) {
  if (iid == IXMLDOMElement::kIID && (Slot().Node().attribute() || Slot().Node().node().type() != pugi::node_element)) {
    if (object) *object = nullptr;
    return object ? E_NOINTERFACE : E_POINTER;
  }
  return DomNodeMethods::QueryInterface(iid, object);
}

HRESULT DomNode::put_text(const std::u16string& text) {
  return DomCall("IXMLDOMElement::put_text", [&]() -> HRESULT {
    if (Slot().IsGone()) return E_FAIL;
    const std::string utf8 = Utf16ToUtf8(text);
    if (pugi::xml_attribute attribute = Slot().Node().attribute())
      return attribute.set_value(utf8.c_str()) ? S_OK : E_OUTOFMEMORY;
    pugi::xml_node node = Slot().Node().node();
    if (node.type() != pugi::node_element) return node.set_value(utf8.c_str()) ? S_OK : E_OUTOFMEMORY;
    const std::shared_ptr<DomStorage> storage = Slot().Storage();
    return ReplaceText(storage, node, utf8) ? S_OK : E_OUTOFMEMORY;
  });
}

ComPtr<IXMLDOMNode> WrapNode(const std::shared_ptr<DomStorage>& storage, const pugi::xpath_node& node) {
  if (!node.attribute() && node.node().type() == pugi::node_document) {
    if (node.node() == storage->document) return ComPtr<IXMLDOMNode>::Attach(new DomDocument(storage));
    return {};
  }
  return ComPtr<IXMLDOMNode>::Attach(new DomNode(storage, node));
}

}  // namespace korrin::platform::xml
