/*
 * Updates the host's results node in place through the DOM: one function rewrites the status of
 * products already there, the other the text of the total. They share no state and can be called
 * independently. A failure leaves earlier writes standing.
 */
#include "results/closing_and_total.h"

#include <cstdio>
#include <string>

#include "platform/com/com.h"

namespace korrin::results {

void MarkProductsClosed(IXMLDOMNode* results) {
  ComPtr<IXMLDOMNodeList> statuses;
  if (results->selectNodes(u"product/status", statuses.ReleaseAndGetAddressOf()) != S_OK) return;
  LONG count = 0;
  if (statuses->get_length(&count) != S_OK) return;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> status;
    if (statuses->get_item(i, status.ReleaseAndGetAddressOf()) != S_OK) return;
    VARIANT value;
    if (status->get_nodeTypedValue(&value) != S_OK) return;
    // Only this exact text spares a product; a status of any other wording or value type becomes
    // "closed".
    if (value.vt == VT_BSTR && value.bstrVal == u"not interesting") continue;
    ComPtr<IXMLDOMElement> element;
    status.As(&element);
    if (!element || element->put_text(u"closed") != S_OK) return;
  }
}

void WriteTotal(IXMLDOMNode* results, std::uint32_t total) {
  ComPtr<IXMLDOMNode> totalNode;
  // A lookup that fails counts as one that finds nothing, so both lead to a new element.
  if (results->selectSingleNode(u"total", totalNode.ReleaseAndGetAddressOf()) != S_OK) totalNode.Reset();
  if (!totalNode) {
    // The factory document is needed only to create the element.
    ComPtr<IXMLDOMDocument> factory;
    if (FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                                factory.ReleaseAndGetVoidAddressOf())) ||
        !factory)
      return;
    ComPtr<IXMLDOMNode> created;
    if (factory->createNode(VARIANT::Int(NODE_ELEMENT), u"total", u"", created.ReleaseAndGetAddressOf()) != S_OK)
      return;
    if (results->appendChild(created.Get(), totalNode.ReleaseAndGetAddressOf()) != S_OK) return;
  }
  char text[16];
  // The cast turns totals above 2147483647 negative: 4294967295 is written as -1.
  std::snprintf(text, sizeof text, "%i", static_cast<int>(total));
  ComPtr<IXMLDOMElement> element;
  totalNode.As(&element);
  if (element) element->put_text(std::u16string(text, text + std::char_traits<char>::length(text)));
}

}  // namespace korrin::results
