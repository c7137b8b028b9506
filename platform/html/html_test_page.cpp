/*
 * Builds an HTML document through its COM interfaces and reads elements, markup and text back out
 * of it for assertions. ParsePage hands its outcome back in the result field, while the readers
 * record a failed call with EXPECT_EQ and go on, so they have to cope with null results
 * themselves. Both element lookups end in CollectionElements, which turns a collection into a
 * vector of owned references.
 */
#include "platform/html/html_test_page.h"

#include "platform/system/code_page.h"

namespace korrin::platform::testing {

ParsedPage ParsePage(const std::u16string& text) {
  ParsedPage page;
  ComPtr<IHTMLDocument2> document;
  ComPtr<IPersistStreamInit> persist;
  ComPtr<IMarkupServices> services;
  ComPtr<IMarkupPointer> start;
  ComPtr<IMarkupPointer> end;
  ComPtr<IHTMLDocument> view;
  HRESULT hr = CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IHTMLDocument2::kIID,
                                document.ReleaseAndGetVoidAddressOf());
  if (SUCCEEDED(hr)) hr = document.As(&persist);
  if (SUCCEEDED(hr)) hr = persist->InitNew();
  if (SUCCEEDED(hr)) hr = document.As(&services);
  if (SUCCEEDED(hr)) hr = services->CreateMarkupPointer(start.ReleaseAndGetAddressOf());
  if (SUCCEEDED(hr)) hr = services->CreateMarkupPointer(end.ReleaseAndGetAddressOf());
  if (SUCCEEDED(hr))
    hr = services->ParseString(text, 0, page.container.ReleaseAndGetAddressOf(), start.Get(), end.Get());
  // ParseString may succeed and still give no container. The last two steps are then skipped, so
  // result is a success while document is null; check both.
  if (SUCCEEDED(hr) && page.container) hr = page.container.As(&view);
  if (SUCCEEDED(hr) && view) hr = view.As(&page.document);
  page.result = hr;
  return page;
}

std::vector<ComPtr<IHTMLElement>> CollectionElements(IHTMLElementCollection* collection) {
  std::vector<ComPtr<IHTMLElement>> elements;
  LONG length = 0;
  EXPECT_EQ(collection->get_length(&length), S_OK);
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IDispatch> item;
    EXPECT_EQ(collection->item(VARIANT::Int(i), VARIANT::Missing(), item.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IHTMLElement> element;
    if (item) {
      EXPECT_EQ(item.As(&element), S_OK);
    }
    // A missing item goes in as a null pointer, which keeps the vector's size and positions equal
    // to the collection's.
    elements.push_back(element);
  }
  return elements;
}

std::vector<ComPtr<IHTMLElement>> ElementsByTagName(IHTMLDocument3* document, const std::u16string& tag) {
  ComPtr<IHTMLElementCollection> collection;
  EXPECT_EQ(document->getElementsByTagName(tag, collection.ReleaseAndGetAddressOf()), S_OK);
  // EXPECT_EQ does not leave the function, so a failed lookup gets this far with a null
  // collection.
  if (!collection) return {};
  return CollectionElements(collection.Get());
}

std::vector<ComPtr<IHTMLElement>> Children(IHTMLElement* element) {
  ComPtr<IDispatch> dispatch;
  EXPECT_EQ(element->get_children(dispatch.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IHTMLElementCollection> children;
  if (dispatch) {
    EXPECT_EQ(dispatch.As(&children), S_OK);
  }
  if (!children) return {};
  return CollectionElements(children.Get());
}

std::string InnerHtml(IHTMLElement* element) {
  std::u16string html;
  EXPECT_EQ(element->get_innerHTML(&html), S_OK);
  return Utf16ToUtf8(html);
}

std::string InnerText(IHTMLElement* element) {
  std::u16string text;
  EXPECT_EQ(element->get_innerText(&text), S_OK);
  return Utf16ToUtf8(text);
}

std::string TagName(IHTMLElement* element) {
  std::u16string name;
  EXPECT_EQ(element->get_tagName(&name), S_OK);
  return Utf16ToUtf8(name);
}

}  // namespace korrin::platform::testing
