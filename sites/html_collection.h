// Walking the element collections of a result page, as both site parsers do.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/html/html_dom.h"

// The element at a position of a collection: S_OK with the element; S_FALSE,
// with `element` empty, when the item is not an element (the parsers skip
// it); otherwise the failing status, which ends the page.
HRESULT ElementAt(IHTMLElementCollection* collection, LONG index, ComPtr<IHTMLElement>* element);
