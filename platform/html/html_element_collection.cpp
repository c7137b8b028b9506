/*
 * Gives access by position to a list of nodes fixed at construction. Each item request wraps the
 * node in a new element object that shares the tree, so an element may outlive the collection it
 * came from.
 */
#include "platform/html/html_element_collection.h"

#include "platform/html/html_call.h"
#include "platform/html/html_element.h"

namespace korrin::platform {

HRESULT HtmlElementCollection::get_length(LONG* length) {
  if (!length) return E_POINTER;
  *length = 0;
  return HtmlCall("IHTMLElementCollection::get_length", [&] {
    *length = static_cast<LONG>(elements_.size());
    return S_OK;
  });
}

HRESULT HtmlElementCollection::item(const VARIANT& name, const VARIANT&, IDispatch** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  return HtmlCall("IHTMLElementCollection::item", [&] {
    // Only positions are asked for; lookups by name or id are not offered.
    if (name.vt != VT_I4) return E_INVALIDARG;
    // A position outside the list is not an error: with three elements, both 3 and -1 give S_OK
    // and a null element.
    if (name.lVal < 0 || static_cast<std::size_t>(name.lVal) >= elements_.size()) return S_OK;
    *element = NewComObject<HtmlElement>(tree_, elements_[static_cast<std::size_t>(name.lVal)]);
    return S_OK;
  });
}

}  // namespace korrin::platform
