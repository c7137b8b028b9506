// An element of a parsed page, as the page hooks see it.
#pragma once

#include <memory>

#include "platform/com/com_object.h"
#include "platform/html/html_dom.h"
#include "platform/html/html_tree.h"

namespace korrin::platform {

// The node belongs to the tree, so the element shares ownership of the tree to keep its raw
// pointer valid after the page object is gone. The private destructor rules out instances on the
// stack.
class HtmlElement final : public ComObject<IHTMLElement> {
 public:
  HtmlElement(std::shared_ptr<const HtmlTree> tree, myhtml_tree_node_t* node) : tree_(std::move(tree)), node_(node) {}

  HRESULT get_innerHTML(std::u16string* html) override;
  HRESULT get_innerText(std::u16string* text) override;
  HRESULT get_children(IDispatch** children) override;
  HRESULT get_parentElement(IHTMLElement** parent) override;
  // The flags are ignored; names match in either letter case.
  HRESULT getAttribute(const std::u16string& name, LONG flags, VARIANT* value) override;
  HRESULT get_tagName(std::u16string* name) override;

 private:
  ~HtmlElement() override = default;

  std::shared_ptr<const HtmlTree> tree_;
  myhtml_tree_node_t* node_;
};

}  // namespace korrin::platform
