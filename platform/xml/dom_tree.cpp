/*
 * Reads and rewrites node text and moves subtrees while the registered slots keep pointing at live
 * nodes. ReplaceText overwrites a sole text child where it can; otherwise it takes the children
 * away one by one, freeing those no slot refers to and passing the rest to MoveSubtree, which
 * parks them in the holding document. A move copies first, re-points the slots next and frees the
 * original last, since finding a slot's new place needs both trees. Each freeing also bumps the
 * removal counters that node lists compare.
 */
#include "platform/xml/dom_tree.h"

#include <cstddef>

#include "platform/system/code_page.h"

namespace korrin::platform::xml {
namespace {

bool IsTextual(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

void AppendDescendantText(pugi::xml_node root, std::string& out) {
  ForEachDescendant(root, [&out](pugi::xml_node node) {
    if (IsTextual(node)) out += node.value();
  });
}

// Counts siblings of every type, text and comments included, because ChildAt steps over them the
// same way.
std::size_t IndexAmongSiblings(pugi::xml_node node) {
  std::size_t index = 0;
  for (auto sibling = node.previous_sibling(); sibling; sibling = sibling.previous_sibling()) ++index;
  return index;
}

pugi::xml_node ChildAt(pugi::xml_node parent, std::size_t index) {
  auto child = parent.first_child();
  while (child && index-- > 0) child = child.next_sibling();
  return child;
}

// The node of `copy` that stands where `node` stands in `original`.
pugi::xml_node Counterpart(pugi::xml_node node, pugi::xml_node original, pugi::xml_node copy) {
  if (node == original) return copy;
  // Climbs to `original`, then descends the copy by the same positions: for the second child of
  // the first child, ChildAt(copy, 0) and then ChildAt of that, 1. `node` must lie within
  // `original`, or the climb never meets it; MoveSubtree checks this with IsWithin.
  return ChildAt(Counterpart(node.parent(), original, copy), IndexAmongSiblings(node));
}

pugi::xpath_node CounterpartOf(const pugi::xpath_node& node, pugi::xml_node original, pugi::xml_node copy) {
  if (!node.attribute()) return pugi::xpath_node(Counterpart(node.node(), original, copy));
  const pugi::xml_node element = Counterpart(node.parent(), original, copy);
  std::size_t index = 0;
  // Matches the attribute by position, not by name, as the copy keeps the attribute order.
  for (auto a = node.parent().first_attribute(); a && a != node.attribute(); a = a.next_attribute()) ++index;
  auto attribute = element.first_attribute();
  while (attribute && index-- > 0) attribute = attribute.next_attribute();
  return pugi::xpath_node(attribute, element);
}

bool AnySlotWithin(const DomStorage& storage, pugi::xml_node subtree) {
  for (const NodeSlot* slot = storage.first_slot; slot; slot = slot->Next())
    if (IsWithin(slot->TreeNode(), subtree)) return true;
  return false;
}

void CountRemoval(DomStorage& storage, pugi::xml_node removed) {
  // An element may take text nodes with it, so leaf removals count for any type; a removed leaf
  // has no elements below it, so the element counter stays.
  ++storage.leaf_removals;
  if (removed.type() == pugi::node_element) ++storage.element_removals;
}

// One text child with a new value: the common case of rewriting a field,
// done in place when no node object holds the old text node.
bool ReplaceSingleTextInPlace(const DomStorage& storage, pugi::xml_node element, std::string_view text) {
  pugi::xml_node child = element.first_child();
  // One leaf slot anywhere in the storage rules out the shortcut, as it might be on this very
  // text. An element without children fails the type test, since a null node is not node_pcdata.
  // Success frees nothing, so no counter changes.
  if (storage.leaf_slots != 0 || text.empty() || child.type() != pugi::node_pcdata || child.next_sibling())
    return false;
  return child.set_value(text.data(), text.size());
}

// An element without children or attributes: what createNode makes, and what
// a merge appends. Only slots on the element itself can refer into it.
bool IsLoneElement(pugi::xml_node node) {
  return node.type() == pugi::node_element && !node.first_child() && !node.first_attribute();
}

pugi::xml_node MoveLoneElement(const std::shared_ptr<DomStorage>& from, pugi::xml_node element,
                               const std::shared_ptr<DomStorage>& to, pugi::xml_node new_parent) {
  pugi::xml_node copy = new_parent.append_child(pugi::node_element);
  if (!copy) return copy;
  if (!copy.set_name(element.name())) {
    // Takes the unnamed copy out again, so that a failed move leaves the target unchanged.
    new_parent.remove_child(copy);
    return pugi::xml_node();
  }
  NodeSlot* slot = from->first_slot;
  while (slot) {
    NodeSlot* next = slot->Next();
    if (slot->TreeNode() == element) slot->RepointToElement(to, copy);
    slot = next;
  }
  // Must precede the removal, because it reads the type of the node about to be freed.
  CountRemoval(*from, element);
  element.parent().remove_child(element);
  return copy;
}

}  // namespace

bool IsWithin(pugi::xml_node node, pugi::xml_node ancestor) {
  for (; node; node = node.parent())
    if (node == ancestor) return true;
  return false;
}

void AssignNodeText(const NodeSlot& slot, std::u16string& out) {
  out.clear();
  if (slot.IsAttribute()) return AppendUtf8AsUtf16(slot.Attribute().value(), out);
  const pugi::xml_node n = slot.TreeNode();
  if (slot.Kind() == SlotKind::leaf) return AppendUtf8AsUtf16(n.value(), out);
  const pugi::xml_node first = n.first_child();
  if (!first) return;
  // The usual field with a single text child is converted directly, without gathering descendants
  // in the buffer.
  if (IsTextual(first) && !first.next_sibling()) return AppendUtf8AsUtf16(first.value(), out);
  thread_local std::string buffer;
  buffer.clear();
  AppendDescendantText(n, buffer);
  AppendUtf8AsUtf16(buffer, out);
}

bool ReplaceText(const std::shared_ptr<DomStorage>& storage, pugi::xml_node element, std::string_view text) {
  if (ReplaceSingleTextInPlace(*storage, element, text)) return true;
  bool only_leaves = true;
  for (auto child = element.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) only_leaves = false;
  // With only leaf children and no leaf slots, nothing can refer to a child, so the scan is
  // skipped: text plus a comment is then simply removed. An element child always needs the scan,
  // since slots may sit on it or deeper.
  const bool may_be_referenced = !only_leaves || storage->leaf_slots != 0;
  // Each pass removes or moves away the first child, so the loop asks for it afresh.
  while (pugi::xml_node child = element.first_child()) {
    if (may_be_referenced && AnySlotWithin(*storage, child)) {
      if (!MoveSubtree(storage, child, storage, storage->holding)) return false;
      continue;
    }
    CountRemoval(*storage, child);
    element.remove_child(child);
  }
  if (text.empty()) return true;
  pugi::xml_node text_node = element.append_child(pugi::node_pcdata);
  return text_node && text_node.set_value(text.data(), text.size());
}

pugi::xml_node MoveSubtree(const std::shared_ptr<DomStorage>& from, pugi::xml_node subtree,
                           const std::shared_ptr<DomStorage>& to, pugi::xml_node new_parent) {
  if (IsLoneElement(subtree)) return MoveLoneElement(from, subtree, to, new_parent);
  const pugi::xml_node copy = new_parent.append_copy(subtree);
  if (!copy) return copy;
  NodeSlot* slot = from->first_slot;
  while (slot) {
    NodeSlot* next = slot->Next();  // Repoint relinks the slot at the head of a registry
    // Runs while the original still exists, because CounterpartOf counts siblings and attributes
    // in it.
    if (IsWithin(slot->TreeNode(), subtree)) slot->Repoint(to, CounterpartOf(slot->Node(), subtree, copy));
    slot = next;
  }
  CountRemoval(*from, subtree);
  subtree.parent().remove_child(subtree);
  return copy;
}

void ForgetMainTree(DomStorage& storage) {
  ++storage.element_removals;
  ++storage.leaf_removals;
  const pugi::xml_node root = storage.document;
  NodeSlot* slot = storage.first_slot;
  while (slot) {
    NodeSlot* next = slot->Next();
    const pugi::xml_node node = slot->TreeNode();
    // Slots on the document node stay, so document objects carry on with the new content; slots in
    // the holding area lie outside this tree and are not touched.
    if (node != root && IsWithin(node, root)) slot->Repoint(slot->Storage(), pugi::xpath_node());
    slot = next;
  }
}

}  // namespace korrin::platform::xml
