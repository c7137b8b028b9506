// What the document object, its node objects and its node lists share: the
// pugixml documents and the registry of every node object that points into
// them, so that a move or a removal can re-point those objects instead of
// leaving them on freed nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>

namespace korrin::platform::xml {

class NodeSlot;

struct DomStorage {
  pugi::xml_document document;
  // Created elements until they are appended, and removed subtrees that a
  // node object still refers to.
  pugi::xml_document holding;

  NodeSlot* first_slot = nullptr;
  // Registered slots on text, comment and other non-element nodes: while
  // there are none, replacing an element's text needs no registry scan.
  std::size_t leaf_slots = 0;

  // Bumped whenever nodes of this storage are freed, so that node lists know
  // when their snapshot must be checked.
  std::uint64_t element_removals = 0;
  std::uint64_t leaf_removals = 0;
};

// What a slot points at, worked out once when it is pointed there: the hot
// paths then ask no pugixml accessor (each one a call into the library).
enum class SlotKind : unsigned char { gone, document, element, leaf, attribute };

// One node object's reference to a node (or attribute) of a storage, kept in
// that storage's registry for as long as it points there.
class NodeSlot {
 public:
  NodeSlot(std::shared_ptr<DomStorage> storage, pugi::xpath_node node);
  // For a node known to be an element: its header is not read.
  NodeSlot(std::shared_ptr<DomStorage> storage, pugi::xml_node element, SlotKind kind);
  ~NodeSlot();
  NodeSlot(const NodeSlot&) = delete;
  NodeSlot& operator=(const NodeSlot&) = delete;

  const std::shared_ptr<DomStorage>& Storage() const { return storage_; }
  pugi::xpath_node Node() const;
  SlotKind Kind() const { return kind_; }
  // The node itself, or the element that holds the attribute.
  pugi::xml_node TreeNode() const { return tree_node_; }
  pugi::xml_attribute Attribute() const { return attribute_; }
  bool IsGone() const { return kind_ == SlotKind::gone; }
  bool IsAttribute() const { return kind_ == SlotKind::attribute; }
  bool IsElement() const { return kind_ == SlotKind::element; }

  void Repoint(const std::shared_ptr<DomStorage>& storage, pugi::xpath_node node);
  void RepointToElement(const std::shared_ptr<DomStorage>& storage, pugi::xml_node element);
  NodeSlot* Next() const { return next_; }

 private:
  void Point(pugi::xpath_node node);
  void Link();
  void Unlink();

  std::shared_ptr<DomStorage> storage_;
  pugi::xml_node tree_node_;
  pugi::xml_attribute attribute_;
  SlotKind kind_ = SlotKind::gone;  // a leaf is counted in the storage while linked
  NodeSlot* previous_ = nullptr;
  NodeSlot* next_ = nullptr;
};

}  // namespace korrin::platform::xml
