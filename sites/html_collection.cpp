/*
 * Reads a collection item as IDispatch, then asks it for the element interface.
 */
#include "sites/html_collection.h"

HRESULT ElementAt(IHTMLElementCollection* collection, LONG index, ComPtr<IHTMLElement>* element) {
  element->Reset();
  ComPtr<IDispatch> item;
  const HRESULT read = collection->item(VARIANT::Int(index), VARIANT::Missing(), item.ReleaseAndGetAddressOf());
  if (FAILED(read)) return read;
  if (!item) return S_FALSE;
  const HRESULT cast = item.As(element);
  // E_NOINTERFACE marks a non-element to skip; other cast failures reach the caller.
  if (cast == E_NOINTERFACE || (SUCCEEDED(cast) && !*element)) {
    element->Reset();
    return S_FALSE;
  }
  return cast;
}
