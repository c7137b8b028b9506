/*
 * Answers the IHTMLElement calls from a single myhtml node. Each method refuses a null out
 * pointer, resets the result to its empty state, and then does the real work in a lambda handed to
 * HtmlCall under the interface method's name. Strings are produced by the AppendInnerHtml,
 * AppendInnerText and AppendUpperTagName functions, while calls that return objects create a new
 * wrapper sharing this element's tree.
 */
#include "platform/html/html_element.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/html/html_call.h"
#include "platform/html/html_element_collection.h"
#include "platform/html/html_inner_html.h"
#include "platform/html/html_inner_text.h"
#include "platform/system/code_page.h"

namespace korrin::platform {
namespace {

// Attributes whose presence is their value.
bool IsBooleanAttribute(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kNames{"checked", "disabled", "multiple", "readonly", "selected"};
  // The comparison is exact, so the name must already be in lower case.
  for (std::string_view known : kNames)
    if (name == known) return true;
  return false;
}

// Only ASCII letters change. Every byte of a longer UTF-8 character is 0x80 or above, so the byte
// loop cannot damage one.
std::string LowerCaseUtf8(std::u16string_view name) {
  std::string lowered = Utf16ToUtf8(name);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

}  // namespace

HRESULT HtmlElement::get_innerHTML(std::u16string* html) {
  if (!html) return E_POINTER;
  html->clear();
  return HtmlCall("IHTMLElement::get_innerHTML", [&] {
    Utf16Writer writer(*html);
    AppendInnerHtml(node_, writer);
    return S_OK;
  });
}

HRESULT HtmlElement::get_innerText(std::u16string* text) {
  if (!text) return E_POINTER;
  text->clear();
  return HtmlCall("IHTMLElement::get_innerText", [&] {
    Utf16Writer writer(*text);
    AppendInnerText(node_, writer);
    return S_OK;
  });
}

HRESULT HtmlElement::get_children(IDispatch** children) {
  if (!children) return E_POINTER;
  *children = nullptr;
  return HtmlCall("IHTMLElement::get_children", [&] {
    *children = NewComObject<HtmlElementCollection>(tree_, ChildElements(node_));
    return S_OK;
  });
}

HRESULT HtmlElement::get_parentElement(IHTMLElement** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  return HtmlCall("IHTMLElement::get_parentElement", [&] {
    myhtml_tree_node_t* node = myhtml_node_parent(node_);
    // The root element's parent is the document node, which is not an element, so the caller then
    // gets S_OK and a null parent.
    if (node && IsElement(node)) *parent = NewComObject<HtmlElement>(tree_, node);
    return S_OK;
  });
}

HRESULT HtmlElement::getAttribute(const std::u16string& name, LONG, VARIANT* value) {
  if (!value) return E_POINTER;
  *value = VARIANT();
  return HtmlCall("IHTMLElement::getAttribute", [&] {
    // The tree keeps attribute names in lower case, as the page's letter case
    // does not matter in HTML.
    const std::string key = LowerCaseUtf8(name);
    // An empty name is not looked up and reads like a missing attribute, as VT_NULL.
    myhtml_tree_attr_t* attribute = key.empty() ? nullptr : myhtml_attribute_by_key(node_, key.data(), key.size());
    // Tested before the missing case, so an absent "disabled" gives false rather than VT_NULL, and
    // a present "checked" gives true whatever its text.
    if (IsBooleanAttribute(key)) {
      *value = VARIANT::Bool(attribute != nullptr);
    } else if (!attribute) {
      value->vt = VT_NULL;
    } else {
      std::size_t length = 0;
      const char* text = myhtml_attribute_value(attribute, &length);
      *value = VARIANT::Text(text ? Utf8ToUtf16(std::string_view(text, length)) : std::u16string());
    }
    return S_OK;
  });
}

HRESULT HtmlElement::get_tagName(std::u16string* name) {
  if (!name) return E_POINTER;
  name->clear();
  return HtmlCall("IHTMLElement::get_tagName", [&] {
    Utf16Writer writer(*name);
    AppendUpperTagName(node_, writer);
    return S_OK;
  });
}

}  // namespace korrin::platform
