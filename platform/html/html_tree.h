// A parsed page: one myhtml tree, shared by every document, collection and
// element object that points into it, and freed with the last of them.
#pragma once

#include <myhtml/api.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"

namespace korrin::platform {

class HtmlEngine;

class HtmlTree {
 public:
  // Parses UTF-8 page text with the calling thread's engine.
  static HRESULT Parse(std::string_view utf8, std::shared_ptr<const HtmlTree>* tree);

  HtmlTree(std::shared_ptr<HtmlEngine> engine, myhtml_tree_t* tree);
  ~HtmlTree();
  HtmlTree(const HtmlTree&) = delete;
  HtmlTree& operator=(const HtmlTree&) = delete;

  myhtml_tree_node_t* Document() const { return myhtml_tree_get_document(tree_); }

  // Every element of the tag (any letter case; "*" for all), in source order.
  std::vector<myhtml_tree_node_t*> ElementsByTagName(std::string_view utf8_name) const;

 private:
  std::shared_ptr<HtmlEngine> engine_;  // the tree refers to it until destroyed
  myhtml_tree_t* tree_;
};

// Text, comment and doctype nodes are not elements; neither is the document.
inline bool IsElement(myhtml_tree_node_t* node) {
  const myhtml_tag_id_t tag = myhtml_node_tag_id(node);
  return tag != MyHTML_TAG__UNDEF && tag != MyHTML_TAG__TEXT && tag != MyHTML_TAG__COMMENT &&
         tag != MyHTML_TAG__DOCTYPE && tag != MyHTML_TAG__END_OF_FILE;
}

std::vector<myhtml_tree_node_t*> ChildElements(myhtml_tree_node_t* parent);

// Visits the descendants of `root` in source order without recursion (pages
// may nest deeper than the stack allows). `enter(node)` says whether to go
// into the node's children; `leave(node)` follows every entered node after
// its children.
template <class Enter, class Leave>
void WalkDescendants(myhtml_tree_node_t* root, Enter&& enter, Leave&& leave) {
  myhtml_tree_node_t* node = myhtml_node_child(root);
  while (node) {
    if (enter(node)) {
      if (myhtml_tree_node_t* child = myhtml_node_child(node)) {
        node = child;
        continue;
      }
    }
    for (;;) {
      leave(node);
      if (myhtml_tree_node_t* next = myhtml_node_next(node)) {
        node = next;
        break;
      }
      node = myhtml_node_parent(node);
      if (node == root || node == nullptr) {
        node = nullptr;
        break;
      }
    }
  }
}

}  // namespace korrin::platform
