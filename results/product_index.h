// The products of a results node by id, for the merges of one result page.
//
// Every merge must find the first product in document order whose "id" equals
// the lot's. Selecting all ids again for every lot costs products x lots DOM
// reads; nothing but the merges themselves changes the results node while a
// page is parsed, so the ids are read once, at the page's first merge, and
// products the page adds are entered as they are created.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/com/com_ptr.h"
#include "results/lot.h"

struct CLot::ProductIndex {
  // Id text to the first "id" element that holds it.
  std::unordered_map<std::u16string, ComPtr<IXMLDOMNode>> firstIdNode;
};
