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

// One node object's reference to a node (or attribute) of a storage, kept in
// that storage's registry for as long as it points there.
class NodeSlot {
 public:
  NodeSlot(std::shared_ptr<DomStorage> storage, pugi::xpath_node node);
  ~NodeSlot();
  NodeSlot(const NodeSlot&) = delete;
  NodeSlot& operator=(const NodeSlot&) = delete;

  const std::shared_ptr<DomStorage>& Storage() const { return storage_; }
  const pugi::xpath_node& Node() const { return node_; }
  // The node itself, or the element that holds the attribute.
  pugi::xml_node TreeNode() const { return node_.attribute() ? node_.parent() : node_.node(); }
  bool IsGone() const { return !node_.node() && !node_.attribute(); }

  void Repoint(const std::shared_ptr<DomStorage>& storage, pugi::xpath_node node);
  NodeSlot* Next() const { return next_; }

 private:
  void Link();
  void Unlink();
  bool IsLeaf() const;

  std::shared_ptr<DomStorage> storage_;
  pugi::xpath_node node_;
  bool leaf_ = false;  // as counted in the storage when linked
  NodeSlot* previous_ = nullptr;
  NodeSlot* next_ = nullptr;
};

}  // namespace korrin::platform::xml
