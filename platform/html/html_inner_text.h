// An element's text as a browser displays it: no scripts, styles or head;
// white space collapsed to single spaces; "\r\n" for <br> and around blocks;
// a tab between table cells; no white space at either end.
#pragma once

#include <myhtml/api.h>

#include <string>

namespace korrin::platform {

// Appends the displayed text of the descendants of `element` to `utf8`.
void AppendInnerText(myhtml_tree_node_t* element, std::string& utf8);

}  // namespace korrin::platform
