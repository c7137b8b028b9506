// What the serialisers need to know about a tag, one table load per question.
#pragma once

#include <myhtml/api.h>

#include <array>
#include <cstdint>

namespace korrin::platform {

enum TagKind : std::uint8_t {
  kVoidTag = 1,           // written without an end tag ("<BR>")
  kBlockTag = 2,          // starts and ends a line of the displayed text
  kTableCellTag = 4,      // its text is set apart from the next cell's
  kHiddenTag = 8,         // never displayed: scripts, styles, the head
  kPreformattedTag = 16,  // keeps its white space and line breaks as written
  kRawTextTag = 32,       // its text is markup-free and written back unescaped
};

// Kinds of the tags myhtml knows, by tag id; a page's own tags have none.
extern const std::array<std::uint8_t, MyHTML_TAG_LAST_ENTRY> kTagKinds;

inline bool HasTagKind(myhtml_tag_id_t tag, TagKind kind) {
  return tag < MyHTML_TAG_LAST_ENTRY && (kTagKinds[tag] & kind) != 0;
}

inline bool IsVoidElement(myhtml_tag_id_t tag) { return HasTagKind(tag, kVoidTag); }
inline bool IsBlockElement(myhtml_tag_id_t tag) { return HasTagKind(tag, kBlockTag); }
inline bool IsTableCell(myhtml_tag_id_t tag) { return HasTagKind(tag, kTableCellTag); }
inline bool IsHiddenFromText(myhtml_tag_id_t tag) { return HasTagKind(tag, kHiddenTag); }
inline bool IsPreformatted(myhtml_tag_id_t tag) { return HasTagKind(tag, kPreformattedTag); }
inline bool IsRawTextElement(myhtml_tag_id_t tag) { return HasTagKind(tag, kRawTextTag); }

}  // namespace korrin::platform
