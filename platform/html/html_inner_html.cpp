#include "platform/html/html_inner_html.h"

#include <string_view>

#include "platform/html/html_tag_kinds.h"
#include "platform/html/html_tree.h"

namespace korrin::platform {
namespace {

std::string_view NodeText(myhtml_tree_node_t* node) {
  std::size_t length = 0;
  const char* text = myhtml_node_text(node, &length);
  return text ? std::string_view(text, length) : std::string_view();
}

// Text content as a browser writes it back: &, <, > and the no-break space
// as references; everything else as it is.
void AppendEscapedText(std::string_view text, std::string& out) {
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view reference;
    switch (text[i]) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '\xC2':
        if (i + 1 < text.size() && text[i + 1] == '\xA0') reference = "&nbsp;";
        break;
      default: break;
    }
    if (reference.empty()) continue;
    out.append(text.substr(run_start, i - run_start));
    out.append(reference);
    if (reference == "&nbsp;") ++i;
    run_start = i + 1;
  }
  out.append(text.substr(run_start));
}

// Attribute values stay as the page gave them; only a double quote, which
// would end the value, becomes a reference.
void AppendAttributeValue(std::string_view value, std::string& out) {
  std::size_t run_start = 0;
  for (std::size_t quote = value.find('"'); quote != std::string_view::npos; quote = value.find('"', run_start)) {
    out.append(value.substr(run_start, quote - run_start));
    out.append("&quot;");
    run_start = quote + 1;
  }
  out.append(value.substr(run_start));
}

void AppendStartTag(myhtml_tree_node_t* element, std::string& out) {
  out.push_back('<');
  AppendUpperTagName(element, out);
  for (myhtml_tree_attr_t* attribute = myhtml_node_attribute_first(element); attribute;
       attribute = myhtml_attribute_next(attribute)) {
    std::size_t key_length = 0;
    const char* key = myhtml_attribute_key(attribute, &key_length);
    if (!key || key_length == 0) continue;
    std::size_t value_length = 0;
    const char* value = myhtml_attribute_value(attribute, &value_length);
    out.push_back(' ');
    out.append(key, key_length);
    out.append("=\"");
    if (value) AppendAttributeValue(std::string_view(value, value_length), out);
    out.push_back('"');
  }
  out.push_back('>');
}

}  // namespace

void AppendUpperTagName(myhtml_tree_node_t* element, std::string& utf8) {
  std::size_t length = 0;
  const char* name = myhtml_tag_name_by_id(myhtml_node_tree(element), myhtml_node_tag_id(element), &length);
  if (!name) return;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = name[i];
    utf8.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
}

void AppendInnerHtml(myhtml_tree_node_t* element, std::string& utf8) {
  WalkDescendants(
      element,
      [&](myhtml_tree_node_t* node) {
        switch (myhtml_node_tag_id(node)) {
          case MyHTML_TAG__TEXT: {
            myhtml_tree_node_t* parent = myhtml_node_parent(node);
            if (parent && IsRawTextElement(myhtml_node_tag_id(parent)))
              utf8.append(NodeText(node));
            else
              AppendEscapedText(NodeText(node), utf8);
            return false;
          }
          case MyHTML_TAG__COMMENT:
            utf8.append("<!--");
            utf8.append(NodeText(node));
            utf8.append("-->");
            return false;
          case MyHTML_TAG__DOCTYPE:
            return false;
          default:
            AppendStartTag(node, utf8);
            return !IsVoidElement(myhtml_node_tag_id(node));
        }
      },
      [&](myhtml_tree_node_t* node) {
        if (!IsElement(node) || IsVoidElement(myhtml_node_tag_id(node))) return;
        utf8.append("</");
        AppendUpperTagName(node, utf8);
        utf8.push_back('>');
      });
}

}  // namespace korrin::platform
