// Tree operations of the DOM that keep the registered node objects valid:
// text reading and replacing, moving a subtree between documents, and
// forgetting a whole tree.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/xml/dom_storage.h"

namespace korrin::platform::xml {

// Sets `out` to the node's text: the concatenated text and CDATA of an
// element's or a document's descendants, the value of any other node or of an
// attribute.
void AssignNodeText(const NodeSlot& slot, std::u16string& out);

// Replaces all children of `element` by one text child (none for empty text).
// Children that a node object still refers to are detached, not freed.
bool ReplaceText(const std::shared_ptr<DomStorage>& storage, pugi::xml_node element, std::string_view text);

// Copies `subtree` of `from` to the end of `new_parent` in `to`, re-points
// every registered node object inside it and removes the original. Returns
// the copy, or a null node (nothing changed) when the copy is not allowed.
pugi::xml_node MoveSubtree(const std::shared_ptr<DomStorage>& from, pugi::xml_node subtree,
                           const std::shared_ptr<DomStorage>& to, pugi::xml_node new_parent);

// Points every node object in the main tree at nothing, before the tree is
// replaced as a whole.
void ForgetMainTree(DomStorage& storage);

// Calls f(node) for every node below `root`, in document order, without
// recursion (documents may nest deeply).
template <class Visit>
void ForEachDescendant(pugi::xml_node root, Visit&& f) {
  pugi::xml_node node = root.first_child();
  while (node) {
    f(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != root && !node.next_sibling()) node = node.parent();
    if (node == root) break;
    node = node.next_sibling();
  }
}

// Whether `node` is `ancestor` or lies below it.
bool IsWithin(pugi::xml_node node, pugi::xml_node ancestor);

}  // namespace korrin::platform::xml
