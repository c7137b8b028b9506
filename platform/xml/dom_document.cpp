/*
 * Creates XML documents and, through them, new element nodes. A new element is first attached to
 * the storage's holding node, and the wrapper handed out shares that storage. Failures come back
 * as HRESULT codes, with the output pointer already cleared.
 */
#include <new>
#include <string>
#include <string_view>

#include "platform/system/code_page.h"
#include "platform/xml/dom_call.h"
#include "platform/xml/dom_objects.h"
#include "platform/xml/xml_document_factory.h"

namespace korrin::platform::xml {
namespace {

constexpr LONG kLastNodeType = 12;  // NODE_NOTATION

bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }

// An XML name without a prefix (there are no namespaces): anything else
// would be saved as a document that does not parse again.
bool IsElementName(std::string_view name) {
  // The empty check must come first, since front() on an empty name is undefined.
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front()))) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // Digits, '-' and '.' may follow but not lead, and a colon fails: "time_left" passes, "a:b"
    // and "1a" don't.
    if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

HRESULT DomDocument::createNode(const VARIANT& type, const std::u16string& name, const std::u16string& namespaceURI,
                                IXMLDOMNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  return DomCall("IXMLDOMDocument::createNode", [&]() -> HRESULT {
    // lVal is read only once vt says it is the active member. Type 13 is an invalid argument,
    // while 3 is in range but not implemented.
    if (type.vt != VT_I4 || type.lVal < NODE_ELEMENT || type.lVal > kLastNodeType) return E_INVALIDARG;
    if (type.lVal != NODE_ELEMENT || !namespaceURI.empty()) return E_NOTIMPL;
    const std::string utf8 = Utf16ToUtf8(name);
    if (!IsElementName(utf8)) return E_INVALIDARG;
    const std::shared_ptr<DomStorage>& storage = Slot().Storage();
    pugi::xml_node element = storage->holding.append_child(pugi::node_element);
    if (!element) return E_OUTOFMEMORY;
    if (!element.set_name(utf8.c_str())) {
      // Keeps a nameless element from staying behind in the holding node.
      storage->holding.remove_child(element);
      return E_OUTOFMEMORY;
    }
    *node = WrapElement(storage, element).Detach();
    return S_OK;
  });
}

}  // namespace korrin::platform::xml

namespace korrin::platform {

HRESULT CreateXmlDocument(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  try {
    // Attach takes over the reference from `new`, so if QueryInterface fails the document is
    // released on return.
    auto document = ComPtr<IXMLDOMDocument>::Attach(new xml::DomDocument(std::make_shared<xml::DomStorage>()));
    return document->QueryInterface(iid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace korrin::platform
