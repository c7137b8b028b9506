#pragma once

#include "platform/com/unknown.h"
#include "platform/xml/xml_dom.h"

namespace korrin::platform {
// A new empty XML DOM document, for CoCreateInstance.
HRESULT CreateXmlDocument(REFIID iid, void** object);
}  // namespace korrin::platform
