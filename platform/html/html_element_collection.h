// A fixed list of elements of one parsed page: the result of
// getElementsByTagName or of an element's children.
#pragma once

#include <memory>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/html/html_dom.h"
#include "platform/html/html_tree.h"

namespace korrin::platform {

class HtmlElementCollection final : public ComObject<IHTMLElementCollection> {
 public:
  HtmlElementCollection(std::shared_ptr<const HtmlTree> tree, std::vector<myhtml_tree_node_t*> elements)
      : tree_(std::move(tree)), elements_(std::move(elements)) {}

  HRESULT get_length(LONG* length) override;
  HRESULT item(const VARIANT& name, const VARIANT& index, IDispatch** element) override;

 private:
  ~HtmlElementCollection() override = default;

  std::shared_ptr<const HtmlTree> tree_;
  std::vector<myhtml_tree_node_t*> elements_;
};

}  // namespace korrin::platform
