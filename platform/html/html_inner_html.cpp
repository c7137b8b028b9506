#include "platform/html/html_inner_html.h"

#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/html/html_tag_kinds.h"
#include "platform/html/html_tree.h"

namespace korrin::platform {
namespace {

std::string_view NodeText(myhtml_tree_node_t* node) {
  std::size_t length = 0;
  const char* text = myhtml_node_text(node, &length);
  return text ? std::string_view(text, length) : std::string_view();
}

// The first byte at or after `from` that may need a reference ('&', '<', '>'
// or the lead byte of a no-break space), or the text's size. Most text needs
// none, so it is looked at a vector register at a time.
std::size_t FindEscapeCandidate(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
  const __m128i ampersand = _mm_set1_epi8('&');
  const __m128i less = _mm_set1_epi8('<');
  const __m128i greater = _mm_set1_epi8('>');
  const __m128i no_break_lead = _mm_set1_epi8(static_cast<char>(0xC2));
  while (text.size() - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, ampersand), _mm_cmpeq_epi8(bytes, less)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, greater), _mm_cmpeq_epi8(bytes, no_break_lead)));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0)
      return from + static_cast<std::size_t>(std::countr_zero(mask));
    from += 16;
  }
#endif
  for (; from < text.size(); ++from) {
    const char c = text[from];
    if (c == '&' || c == '<' || c == '>' || c == '\xC2') return from;
  }
  return text.size();
}

// Text content as a browser writes it back: &, <, > and the no-break space
// as references; everything else as it is.
void AppendEscapedText(std::string_view text, Utf16Writer& out) {
  std::size_t run_start = 0;
  for (std::size_t i = FindEscapeCandidate(text, 0); i < text.size(); i = FindEscapeCandidate(text, i + 1)) {
    std::string_view reference;
    switch (text[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      default:  // the lead byte of a no-break space, or of another character
        if (i + 1 < text.size() && text[i + 1] == '\xA0') reference = "&nbsp;";
        break;
    }
    if (reference.empty()) continue;
    out.AppendUtf8(text.substr(run_start, i - run_start));
    out.AppendAscii(reference);
    if (text[i] == '\xC2') ++i;
    run_start = i + 1;
  }
  out.AppendUtf8(text.substr(run_start));
}

// Attribute values stay as the page gave them; only a double quote, which
// would end the value, becomes a reference.
void AppendAttributeValue(std::string_view value, Utf16Writer& out) {
  std::size_t run_start = 0;
  for (std::size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"', run_start)) {
    out.AppendUtf8(value.substr(run_start, quote - run_start));
    out.AppendAscii("&quot;");
    run_start = quote + 1;
  }
  out.AppendUtf8(value.substr(run_start));
}

void AppendStartTag(myhtml_tree_node_t* element, Utf16Writer& out) {
  out.Push(u'<');
  AppendUpperTagName(element, out);
  for (myhtml_tree_attr_t* attribute = myhtml_node_attribute_first(element); attribute;
       attribute = myhtml_attribute_next(attribute)) {
    std::size_t key_length = 0;
    const char* key = myhtml_attribute_key(attribute, &key_length);
    if (!key || key_length == 0) continue;
    std::size_t value_length = 0;
    const char* value = myhtml_attribute_value(attribute, &value_length);
    out.Push(u' ');
    out.AppendUtf8(std::string_view(key, key_length));
    out.AppendAscii("=\"");
    if (value) AppendAttributeValue(std::string_view(value, value_length), out);
    out.Push(u'"');
  }
  out.Push(u'>');
}

}  // namespace

namespace {

// A tag's name as the tree gives it, upper-cased: ASCII letters only, so a
// page's own tag with letters beyond ASCII keeps their case.
void AppendNameUpperCased(myhtml_tree_t* tree, myhtml_tag_id_t tag, Utf16Writer& out) {
  std::size_t length = 0;
  const char* name = myhtml_tag_name_by_id(tree, tag, &length);
  if (!name) return;
  const std::string_view utf8(name, length);
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      std::string upper(utf8);
      for (char& u : upper)
        if (u >= 'a' && u <= 'z') u = static_cast<char>(u - 'a' + 'A');
      out.AppendUtf8(upper);
      return;
    }
  }
  out.AppendAsciiUpper(utf8);
}

// The upper-cased names of the tags myhtml knows: the same in every tree (a
// page's own tags are numbered after them), so written once per process.
class KnownTagNames {
 public:
  explicit KnownTagNames(myhtml_tree_t* tree) {
    std::u16string names;
    Utf16Writer writer(names);
    for (myhtml_tag_id_t tag = 0; tag < MyHTML_TAG_LAST_ENTRY; ++tag) {
      ends_[tag] = names.size();
      AppendNameUpperCased(tree, tag, writer);
    }
    ends_[MyHTML_TAG_LAST_ENTRY] = names.size();
    names_ = std::move(names);
  }

  std::u16string_view Name(myhtml_tag_id_t tag) const {
    return std::u16string_view(names_).substr(ends_[tag], ends_[tag + 1] - ends_[tag]);
  }

 private:
  std::u16string names_;
  std::array<std::size_t, MyHTML_TAG_LAST_ENTRY + 1> ends_{};
};

}  // namespace

void AppendUpperTagName(myhtml_tree_node_t* element, Utf16Writer& out) {
  myhtml_tree_t* tree = myhtml_node_tree(element);
  const myhtml_tag_id_t tag = myhtml_node_tag_id(element);
  if (tag >= MyHTML_TAG_LAST_ENTRY) return AppendNameUpperCased(tree, tag, out);
  static const KnownTagNames known(tree);
  out.AppendUtf16(known.Name(tag));
}

void AppendInnerHtml(myhtml_tree_node_t* element, Utf16Writer& out) {
  WalkDescendants(
      element,
      [&](myhtml_tree_node_t* node) {
        switch (myhtml_node_tag_id(node)) {
          case MyHTML_TAG__TEXT: {
            myhtml_tree_node_t* parent = myhtml_node_parent(node);
            if (parent && IsRawTextElement(myhtml_node_tag_id(parent)))
              out.AppendUtf8(NodeText(node));
            else
              AppendEscapedText(NodeText(node), out);
            return false;
          }
          case MyHTML_TAG__COMMENT:
            out.AppendAscii("<!--");
            out.AppendUtf8(NodeText(node));
            out.AppendAscii("-->");
            return false;
          case MyHTML_TAG__DOCTYPE:
            return false;
          default:
            AppendStartTag(node, out);
            return !IsVoidElement(myhtml_node_tag_id(node));
        }
      },
      [&](myhtml_tree_node_t* node) {
        if (!IsElement(node) || IsVoidElement(myhtml_node_tag_id(node))) return;
        out.AppendAscii("</");
        AppendUpperTagName(node, out);
        out.Push(u'>');
      });
}

}  // namespace korrin::platform
