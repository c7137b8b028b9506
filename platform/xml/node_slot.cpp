/*
 * Keeps handles on single nodes or attributes of a pugixml tree in a doubly linked list that
 * starts at the storage's first_slot. The constructors link a slot and the destructor unlinks it;
 * repointing unlinks it, changes its target and links it again, possibly in another storage.
 * Linking and unlinking also adjust the storage's count of leaf slots.
 */
#include "platform/xml/dom_storage.h"

namespace korrin::platform::xml {

NodeSlot::NodeSlot(std::shared_ptr<DomStorage> storage, pugi::xpath_node node) : storage_(std::move(storage)) {
  Point(node);
  Link();
}

NodeSlot::NodeSlot(std::shared_ptr<DomStorage> storage, pugi::xml_node element, SlotKind kind)
    : storage_(std::move(storage)), tree_node_(element), kind_(kind) {
  Link();
}

NodeSlot::~NodeSlot() { Unlink(); }

pugi::xpath_node NodeSlot::Node() const {
  switch (kind_) {
    case SlotKind::gone:
      return {};
    case SlotKind::attribute:
      return pugi::xpath_node(attribute_, tree_node_);
    default:
      return pugi::xpath_node(tree_node_);
  }
}

void NodeSlot::Repoint(const std::shared_ptr<DomStorage>& storage, pugi::xpath_node node) {
  // Must come before storage_ and kind_ change: Unlink uses both to correct the list head and the
  // leaf count of the old storage.
  Unlink();
  if (storage_ != storage) storage_ = storage;
  Point(node);
  Link();
}

void NodeSlot::RepointToElement(const std::shared_ptr<DomStorage>& storage, pugi::xml_node element) {
  Unlink();
  if (storage_ != storage) storage_ = storage;
  tree_node_ = element;
  attribute_ = pugi::xml_attribute();
  kind_ = SlotKind::element;
  Link();
}

void NodeSlot::Point(pugi::xpath_node node) {
  attribute_ = node.attribute();
  // Attributes are tested first because node() of an xpath_node that holds an attribute is null,
  // which would mark the slot as gone.
  if (attribute_) {
    tree_node_ = node.parent();
    kind_ = SlotKind::attribute;
    return;
  }
  tree_node_ = node.node();
  switch (tree_node_.type()) {
    case pugi::node_null:
      kind_ = SlotKind::gone;
      break;
    case pugi::node_document:
      kind_ = SlotKind::document;
      break;
    case pugi::node_element:
      kind_ = SlotKind::element;
      break;
    default:
      kind_ = SlotKind::leaf;
  }
}

void NodeSlot::Link() {
  previous_ = nullptr;
  next_ = storage_->first_slot;
  if (next_) next_->previous_ = this;
  storage_->first_slot = this;
  if (kind_ == SlotKind::leaf) ++storage_->leaf_slots;
}

void NodeSlot::Unlink() {
  if (previous_) {
    previous_->next_ = next_;
  } else {
    storage_->first_slot = next_;
  }
  if (next_) next_->previous_ = previous_;
  previous_ = next_ = nullptr;
  if (kind_ == SlotKind::leaf) --storage_->leaf_slots;
}

}  // namespace korrin::platform::xml
