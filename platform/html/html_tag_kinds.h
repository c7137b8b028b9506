// What the serialisers need to know about a tag.
#pragma once

#include <myhtml/api.h>

namespace korrin::platform {

// Written without an end tag ("<BR>").
bool IsVoidElement(myhtml_tag_id_t tag);
// Starts and ends a line of the displayed text.
bool IsBlockElement(myhtml_tag_id_t tag);
// A table cell: its text is set apart from the next cell's.
bool IsTableCell(myhtml_tag_id_t tag);
// Never displayed: scripts, styles, the head.
bool IsHiddenFromText(myhtml_tag_id_t tag);
// Keeps its white space and line breaks as written.
bool IsPreformatted(myhtml_tag_id_t tag);
// Its text is markup-free by definition and written back unescaped.
bool IsRawTextElement(myhtml_tag_id_t tag);

}  // namespace korrin::platform
