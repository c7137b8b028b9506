#include <string>
#include <string_view>

#include "platform/system/code_page.h"
#include "platform/xml/dom_call.h"
#include "platform/xml/dom_objects.h"
#include "platform/xml/dom_tree.h"

namespace korrin::platform::xml {
namespace {

// The UTF-8 of `text`, NUL-terminated, in a buffer of the thread that keeps
// its capacity: a merge writes thousands of short, mostly ASCII texts. Valid
// until the next call on the thread.
std::string_view Utf8Of(std::u16string_view text) {
  thread_local std::string buffer;
  // Room for the worst case, then trimmed: one pass, ASCII a block at a time.
  buffer.resize(text.size() * kMaxUtf8BytesPerUtf16Unit);
  buffer.resize(Utf16ToUtf8(text, buffer.data()));
  return buffer;  // c_str() keeps the terminating NUL
}

}  // namespace

HRESULT DomNode::QueryInterface(REFIID iid, void** object) {
  if (iid == IXMLDOMElement::kIID && !Slot().IsElement()) {
    if (object) *object = nullptr;
    return object ? E_NOINTERFACE : E_POINTER;
  }
  return DomNodeMethods::QueryInterface(iid, object);
}

HRESULT DomNode::put_text(const std::u16string& text) {
  return DomCall("IXMLDOMElement::put_text", [&]() -> HRESULT {
    if (Slot().IsGone()) return E_FAIL;
    const std::string_view utf8 = Utf8Of(text);
    if (Slot().IsAttribute()) return Slot().Attribute().set_value(utf8.data()) ? S_OK : E_OUTOFMEMORY;
    pugi::xml_node node = Slot().TreeNode();
    if (!Slot().IsElement()) return node.set_value(utf8.data()) ? S_OK : E_OUTOFMEMORY;
    return ReplaceText(Slot().Storage(), node, utf8) ? S_OK : E_OUTOFMEMORY;
  });
}

ComPtr<IXMLDOMNode> WrapNode(const std::shared_ptr<DomStorage>& storage, const pugi::xpath_node& node) {
  if (!node.attribute() && node.node().type() == pugi::node_document) {
    if (node.node() == storage->document) return ComPtr<IXMLDOMNode>::Attach(new DomDocument(storage));
    return {};
  }
  return ComPtr<IXMLDOMNode>::Attach(new DomNode(storage, node));
}

ComPtr<IXMLDOMNode> WrapElement(const std::shared_ptr<DomStorage>& storage, pugi::xml_node element) {
  if (!element) return {};
  return ComPtr<IXMLDOMNode>::Attach(new DomNode(storage, element, SlotKind::element));
}

}  // namespace korrin::platform::xml
