/*
 * Sorts the tags myhtml knows into kinds, in one table indexed by tag id. BuildTagKinds starts
 * from an empty table and calls Mark once for each kind, and the finished table is a compile-time
 * constant. It ends before MyHTML_TAG_LAST_ENTRY, so the id of a page's own tag must not be used
 * as an index.
 */
#include "platform/html/html_tag_kinds.h"

#include <initializer_list>

namespace korrin::platform {
namespace {

using KindTable = std::array<std::uint8_t, MyHTML_TAG_LAST_ENTRY>;

// Kinds are combined with OR, so a tag may be in several lists: HR is both void and block, PRE
// both block and preformatted.
constexpr void Mark(KindTable& table, TagKind kind, std::initializer_list<myhtml_tag_id_t> tags) {
  for (myhtml_tag_id_t tag : tags) table[tag] |= kind;
}

constexpr KindTable BuildTagKinds() {
  // Starts at zero, so a tag in none of the lists, such as SPAN, has no kind and is treated as
  // plain inline content.
  KindTable t{};
  Mark(t, kVoidTag,
       {MyHTML_TAG_AREA, MyHTML_TAG_BASE, MyHTML_TAG_BASEFONT, MyHTML_TAG_BGSOUND, MyHTML_TAG_BR, MyHTML_TAG_COL,
        MyHTML_TAG_EMBED, MyHTML_TAG_FRAME, MyHTML_TAG_HR, MyHTML_TAG_IMG, MyHTML_TAG_INPUT, MyHTML_TAG_KEYGEN,
        MyHTML_TAG_LINK, MyHTML_TAG_META, MyHTML_TAG_PARAM, MyHTML_TAG_SOURCE, MyHTML_TAG_TRACK, MyHTML_TAG_WBR});
  // TD and TH are not block tags: a line break around them would beat the tab that separates
  // cells.
  Mark(t, kBlockTag,
       {MyHTML_TAG_ADDRESS,    MyHTML_TAG_ARTICLE,  MyHTML_TAG_ASIDE,   MyHTML_TAG_BLOCKQUOTE, MyHTML_TAG_BODY,
        MyHTML_TAG_CAPTION,    MyHTML_TAG_CENTER,   MyHTML_TAG_DD,      MyHTML_TAG_DETAILS,    MyHTML_TAG_DIALOG,
        MyHTML_TAG_DIR,        MyHTML_TAG_DIV,      MyHTML_TAG_DL,      MyHTML_TAG_DT,         MyHTML_TAG_FIELDSET,
        MyHTML_TAG_FIGCAPTION, MyHTML_TAG_FIGURE,   MyHTML_TAG_FOOTER,  MyHTML_TAG_FORM,       MyHTML_TAG_H1,
        MyHTML_TAG_H2,         MyHTML_TAG_H3,       MyHTML_TAG_H4,      MyHTML_TAG_H5,         MyHTML_TAG_H6,
        MyHTML_TAG_HEADER,     MyHTML_TAG_HGROUP,   MyHTML_TAG_HR,      MyHTML_TAG_HTML,       MyHTML_TAG_LEGEND,
        MyHTML_TAG_LI,         MyHTML_TAG_LISTING,  MyHTML_TAG_MAIN,    MyHTML_TAG_MENU,       MyHTML_TAG_NAV,
        MyHTML_TAG_OL,         MyHTML_TAG_OPTGROUP, MyHTML_TAG_OPTION,  MyHTML_TAG_P,          MyHTML_TAG_PLAINTEXT,
        MyHTML_TAG_PRE,        MyHTML_TAG_SECTION,  MyHTML_TAG_SUMMARY, MyHTML_TAG_TABLE,      MyHTML_TAG_TBODY,
        MyHTML_TAG_TFOOT,      MyHTML_TAG_THEAD,    MyHTML_TAG_TR,      MyHTML_TAG_UL,         MyHTML_TAG_XMP});
  Mark(t, kTableCellTag, {MyHTML_TAG_TD, MyHTML_TAG_TH});
  Mark(t, kHiddenTag,
       {MyHTML_TAG_HEAD, MyHTML_TAG_SCRIPT, MyHTML_TAG_STYLE, MyHTML_TAG_TEMPLATE, MyHTML_TAG_TITLE, MyHTML_TAG_IFRAME,
        MyHTML_TAG_NOEMBED, MyHTML_TAG_NOFRAMES, MyHTML_TAG_FRAMESET});
  // TEXTAREA keeps its white space but is not a block, so it starts no new line.
  Mark(t, kPreformattedTag,
       {MyHTML_TAG_PRE, MyHTML_TAG_LISTING, MyHTML_TAG_PLAINTEXT, MyHTML_TAG_TEXTAREA, MyHTML_TAG_XMP});
  // Not the same set as the hidden tags: XMP and PLAINTEXT are raw yet displayed, while TITLE is
  // hidden but its text is still escaped in markup.
  Mark(t, kRawTextTag,
       {MyHTML_TAG_SCRIPT, MyHTML_TAG_STYLE, MyHTML_TAG_XMP, MyHTML_TAG_IFRAME, MyHTML_TAG_NOEMBED, MyHTML_TAG_NOFRAMES,
        MyHTML_TAG_PLAINTEXT});
  return t;
}

}  // namespace

// Built by the compiler: no start-up work and no guard on the hot path.
constexpr KindTable kTagKinds = BuildTagKinds();

}  // namespace korrin::platform
