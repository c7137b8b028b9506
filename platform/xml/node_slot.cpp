#include "platform/xml/dom_storage.h"

namespace korrin::platform::xml {

NodeSlot::NodeSlot(std::shared_ptr<DomStorage> storage, pugi::xpath_node node)
    : storage_(std::move(storage)), node_(node) {
  Link();
}

NodeSlot::~NodeSlot() { Unlink(); }

void NodeSlot::Repoint(const std::shared_ptr<DomStorage>& storage, pugi::xpath_node node) {
  Unlink();
  storage_ = storage;
  node_ = node;
  Link();
}

bool NodeSlot::IsLeaf() const {
  if (node_.attribute() || !node_.node()) return false;
  const auto type = node_.node().type();
  return type != pugi::node_element && type != pugi::node_document;
}

void NodeSlot::Link() {
  previous_ = nullptr;
  next_ = storage_->first_slot;
  if (next_) next_->previous_ = this;
  storage_->first_slot = this;
  leaf_ = IsLeaf();
  if (leaf_) ++storage_->leaf_slots;
}

void NodeSlot::Unlink() {
  if (previous_) {
    previous_->next_ = next_;
  } else {
    storage_->first_slot = next_;
  }
  if (next_) next_->previous_ = previous_;
  previous_ = next_ = nullptr;
  if (leaf_) --storage_->leaf_slots;
}

}  // namespace korrin::platform::xml
