// An element's text as a browser displays it: no scripts, styles or head;
// white space collapsed to single spaces; "\r\n" for <br> and around blocks;
// a tab between table cells; no white space at either end.
#pragma once

#include <myhtml/api.h>

#include "platform/html/html_utf16_writer.h"

namespace korrin::platform {

// Appends the displayed text of the descendants of `element`.
void AppendInnerText(myhtml_tree_node_t* element, Utf16Writer& out);

}  // namespace korrin::platform
