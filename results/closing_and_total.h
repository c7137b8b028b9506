// The two steps that frame every search on the host's results node.
#pragma once

#include <cstdint>

#include "platform/xml/xml_dom.h"

namespace korrin::results {

// Marks every product "closed" except those the user marked "not interesting".
// Ends quietly at the first failing DOM call.
void MarkProductsClosed(IXMLDOMNode* results);

// Writes the found total ("%i") into the results node's first "total" element,
// creating it when there is none. Ends quietly at the first failing DOM call.
void WriteTotal(IXMLDOMNode* results, std::uint32_t total);

}  // namespace korrin::results
