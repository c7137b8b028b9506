// The markup inside an element, written back the way the page hooks expect
// it: tag names in upper case, attribute values in double quotes, void
// elements without end tags, comments kept.
#pragma once

#include <myhtml/api.h>

#include "platform/html/html_utf16_writer.h"

namespace korrin::platform {

// Appends the serialised children of `element`.
void AppendInnerHtml(myhtml_tree_node_t* element, Utf16Writer& out);

// The element's tag name in upper case ("TR").
void AppendUpperTagName(myhtml_tree_node_t* element, Utf16Writer& out);

}  // namespace korrin::platform
