#pragma once

#include "platform/com/unknown.h"
#include "platform/html/html_dom.h"

namespace korrin::platform {
// A new HTML document object (IHTMLDocument2, IPersistStreamInit,
// IMarkupServices), for CoCreateInstance.
HRESULT CreateHtmlDocument(REFIID iid, void** object);
}  // namespace korrin::platform
