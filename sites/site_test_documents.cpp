/*
 * Builds the inputs of site adapter tests and reads their output back. ParseHtmlPage turns markup
 * into a page; NewXmlDocument, AppendElement and MakeCriteria build the XML side, and ReadProducts
 * flattens a results node into maps that are easy to compare. COM must be initialised on the
 * thread first, which ComApartment does. The HTML path reports failure by an empty pointer, while
 * the XML builders throw.
 */
#include "sites/site_test_documents.h"

#include <stdexcept>

#include "platform/com/co_initialize.h"
#include "platform/system/code_page.h"

namespace korrin::site_test {

using korrin::platform::Utf16ToUtf8;
using korrin::platform::Utf8ToUtf16;

ComApartment::ComApartment() { CoInitialize(); }
// Interface pointers should be gone before this runs. A fixture that declares its ComApartment
// before them gets this order, since members are destroyed in reverse.
ComApartment::~ComApartment() { CoUninitialize(); }

ComPtr<IHTMLDocument3> ParseHtmlPage(std::string_view utf8Html) {
  // This blank document only lends its markup services; the parsed page lives in the separate
  // container that ParseString creates.
  ComPtr<IHTMLDocument2> document;
  if (FAILED(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IHTMLDocument2::kIID,
                              document.ReleaseAndGetVoidAddressOf())) ||
      !document)
    return {};
  ComPtr<IPersistStreamInit> persist;
  // A document made by CoCreateInstance has no content yet; InitNew puts it in its initial empty
  // state before the services are used.
  if (FAILED(document.As(&persist)) || FAILED(persist->InitNew())) return {};
  ComPtr<IMarkupServices> services;
  if (FAILED(document.As(&services))) return {};
  ComPtr<IMarkupPointer> start;
  ComPtr<IMarkupPointer> end;
  if (FAILED(services->CreateMarkupPointer(start.ReleaseAndGetAddressOf())) ||
      FAILED(services->CreateMarkupPointer(end.ReleaseAndGetAddressOf())))
    return {};
  ComPtr<IMarkupContainer> container;
  if (FAILED(services->ParseString(Utf8ToUtf16(utf8Html), 0, container.ReleaseAndGetAddressOf(), start.Get(),
                                   end.Get())) ||
      !container)
    return {};
  // The container is itself the new document, so the page is reached by interface queries on it,
  // not through the blank one.
  ComPtr<IHTMLDocument> view;
  if (FAILED(container.As(&view))) return {};
  ComPtr<IHTMLDocument3> page;
  if (FAILED(view.As(&page))) return {};
  return page;
}

ComPtr<IXMLDOMDocument> NewXmlDocument() {
  ComPtr<IXMLDOMDocument> document;
  // The status is not looked at: on failure the pointer stays empty, and AppendElement then throws
  // "no XML document".
  CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                   document.ReleaseAndGetVoidAddressOf());
  return document;
}

ComPtr<IXMLDOMNode> AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, std::u16string_view name,
                                  std::string_view utf8Text) {
  if (!document) throw std::runtime_error("no XML document");
  // createNode gives a node that belongs to the document but has no place in the tree; appendChild
  // attaches it.
  ComPtr<IXMLDOMNode> created;
  if (FAILED(document->createNode(VARIANT::Int(NODE_ELEMENT), std::u16string(name), u"",
                                  created.ReleaseAndGetAddressOf())))
    throw std::runtime_error("createNode failed");
  ComPtr<IXMLDOMNode> appended;
  IXMLDOMNode* into = parent ? parent : document;
  if (FAILED(into->appendChild(created.Get(), appended.ReleaseAndGetAddressOf())) || !appended)
    throw std::runtime_error("appendChild failed");
  // With empty text nothing is set, so the element stays childless.
  if (!utf8Text.empty()) {
    ComPtr<IXMLDOMElement> element;
    if (FAILED(appended.As(&element)) || FAILED(element->put_text(Utf8ToUtf16(utf8Text))))
      throw std::runtime_error("put_text failed");
  }
  return appended;
}

ComPtr<IXMLDOMNode> MakeCriteria(IXMLDOMDocument* document, IXMLDOMNode* parent,
                                 const std::vector<std::pair<std::u16string, std::string>>& children) {
  ComPtr<IXMLDOMNode> criteria = AppendElement(document, parent, u"criteria");
  for (const auto& [name, text] : children) AppendElement(document, criteria.Get(), name, text);
  return criteria;
}

// A field without an element gets no map entry, whereas an empty element gets an empty string, so
// a test can tell the two apart. Elements outside kFields are ignored.
std::vector<Product> ReadProducts(IXMLDOMNode* results) {
  static constexpr const char16_t* kFields[] = {u"id",   u"category",  u"name",  u"price",
                                                u"bids", u"time_left", u"status"};
  std::vector<Product> products;
  ComPtr<IXMLDOMNodeList> list;
  if (FAILED(results->selectNodes(u"product", list.ReleaseAndGetAddressOf())) || !list) return products;
  // Stays 0 if get_length fails, which yields an empty list.
  LONG length = 0;
  list->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> node;
    if (list->get_item(i, node.ReleaseAndGetAddressOf()) != S_OK || !node) continue;
    Product product;
    for (const char16_t* field : kFields) {
      ComPtr<IXMLDOMNode> child;
      if (node->selectSingleNode(field, child.ReleaseAndGetAddressOf()) != S_OK || !child) continue;
      std::u16string text;
      child->get_text(&text);
      product[Utf16ToUtf8(field)] = Utf16ToUtf8(text);
    }
    products.push_back(std::move(product));
  }
  return products;
}

}  // namespace korrin::site_test
