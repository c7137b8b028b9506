#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/system/code_page.h"
#include "platform/xml/dom_call.h"
#include "platform/xml/dom_node_methods.h"
#include "platform/xml/dom_objects.h"
#include "platform/xml/dom_tree.h"
#include "platform/xml/xpath_cache.h"

namespace korrin::platform::xml::node_operations {
namespace {

// Our own node objects are DomNode (final); a foreign implementation of the
// interface is not. The type check is cheaper than a dynamic_cast.
DomNode* AsDomNode(IXMLDOMNode* node) {
  if (!node || typeid(*node) != typeid(DomNode)) return nullptr;
  return static_cast<DomNode*>(node);
}

bool HasOtherTopElement(pugi::xml_node document, pugi::xml_node candidate) {
  for (auto child = document.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && child != candidate) return true;
  return false;
}

// Selections made below a detached element can reach the holding area's
// root, which is no node of the DOM.
void DropHoldingRoot(const NodeSlot& context, std::vector<pugi::xpath_node>& nodes) {
  const pugi::xml_node holding_root = context.Storage()->holding;
  if (context.TreeNode().root() != holding_root) return;
  std::erase_if(nodes, [&](const pugi::xpath_node& node) { return node.node() == holding_root; });
}

std::u16string NameOf(const pugi::xpath_node& node) {
  if (node.attribute()) return Utf8ToUtf16(node.attribute().name());
  const pugi::xml_node n = node.node();
  switch (n.type()) {
    case pugi::node_document:
      return u"#document";
    case pugi::node_pcdata:
      return u"#text";
    case pugi::node_cdata:
      return u"#cdata-section";
    case pugi::node_comment:
      return u"#comment";
    case pugi::node_doctype: {
      const std::string_view value = n.value();
      return Utf8ToUtf16(value.substr(0, value.find_first_of(" \t\r\n[")));
    }
    default:
      return Utf8ToUtf16(n.name());
  }
}

}  // namespace

HRESULT SelectSingleNode(const NodeSlot& self, const std::u16string& pattern, IXMLDOMNode** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  return DomCall("IXMLDOMNode::selectSingleNode", [&]() -> HRESULT {
    if (self.IsGone()) return E_FAIL;
    const CompiledPattern* compiled = CompiledQuery(pattern);
    if (!compiled) return E_INVALIDARG;
    const pugi::xpath_node found = compiled->SelectFirst(self.Node());
    if (!found) return S_FALSE;
    ComPtr<IXMLDOMNode> node =
        compiled->SelectsOnlyElements() ? WrapElement(self.Storage(), found.node()) : WrapNode(self.Storage(), found);
    if (!node) return S_FALSE;
    *result = node.Detach();
    return S_OK;
  });
}

HRESULT SelectNodes(const NodeSlot& self, const std::u16string& pattern, IXMLDOMNodeList** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  return DomCall("IXMLDOMNode::selectNodes", [&]() -> HRESULT {
    if (self.IsGone()) return E_FAIL;
    const CompiledPattern* compiled = CompiledQuery(pattern);
    if (!compiled) return E_INVALIDARG;
    std::vector<pugi::xpath_node> nodes = compiled->SelectAll(self.Node());
    // A plain child path never reaches the holding root: only elements match.
    if (!compiled->SelectsOnlyElements()) DropHoldingRoot(self, nodes);
    *result = new DomNodeList(self.Storage(), std::move(nodes), compiled->SelectsOnlyElements());
    return S_OK;
  });
}

HRESULT GetNodeTypedValue(const NodeSlot& self, VARIANT* value) {
  if (!value) return E_POINTER;
  *value = VARIANT();
  return DomCall("IXMLDOMNode::get_nodeTypedValue", [&]() -> HRESULT {
    if (self.IsGone()) return E_FAIL;
    AssignNodeText(self, value->bstrVal);
    value->vt = VT_BSTR;
    return S_OK;
  });
}

HRESULT GetParentNode(const NodeSlot& self, IXMLDOMNode** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  return DomCall("IXMLDOMNode::get_parentNode", [&]() -> HRESULT {
    if (self.IsGone()) return E_FAIL;
    // Attributes have no parent in the DOM.
    const pugi::xml_node up = self.IsAttribute() ? pugi::xml_node() : self.TreeNode().parent();
    if (!up) return S_FALSE;
    ComPtr<IXMLDOMNode> node = WrapNode(self.Storage(), pugi::xpath_node(up));
    if (!node) return S_FALSE;
    *parent = node.Detach();
    return S_OK;
  });
}

HRESULT AppendChild(const NodeSlot& self, IXMLDOMNode* new_child, IXMLDOMNode** result) {
  if (result) *result = nullptr;
  return DomCall("IXMLDOMNode::appendChild", [&]() -> HRESULT {
    DomNode* child = AsDomNode(new_child);
    if (!child || child->Slot().IsAttribute()) return E_INVALIDARG;
    if (self.IsGone() || child->Slot().IsGone()) return E_FAIL;
    if (self.Kind() != SlotKind::element && self.Kind() != SlotKind::document) return E_FAIL;
    pugi::xml_node parent = self.TreeNode();
    const pugi::xml_node moving = child->Slot().TreeNode();
    if (self.Kind() == SlotKind::document && child->Slot().IsElement() && HasOtherTopElement(parent, moving))
      return E_FAIL;

    if (moving.root() == parent.root()) {
      // Same pugixml document: a plain move, every node stays where it is in memory.
      if (!parent.append_move(moving)) return E_INVALIDARG;
    } else {
      // The source is held by value: the move re-points the child's slot, which
      // may hold its last reference. No slot of the target's tree moves, so
      // this object's own reference stays valid throughout.
      const std::shared_ptr<DomStorage> source = child->Slot().Storage();
      if (!MoveSubtree(source, moving, self.Storage(), parent)) return E_INVALIDARG;
    }
    if (result) {
      new_child->AddRef();
      *result = new_child;
    }
    return S_OK;
  });
}

HRESULT GetNodeName(const NodeSlot& self, std::u16string* name) {
  if (!name) return E_POINTER;
  return DomCall("IXMLDOMNode::get_nodeName", [&]() -> HRESULT {
    if (self.IsGone()) return E_FAIL;
    *name = NameOf(self.Node());
    return S_OK;
  });
}

HRESULT GetText(const NodeSlot& self, std::u16string* text) {
  if (!text) return E_POINTER;
  return DomCall("IXMLDOMNode::get_text", [&]() -> HRESULT {
    if (self.IsGone()) return E_FAIL;
    AssignNodeText(self, *text);
    return S_OK;
  });
}

}  // namespace korrin::platform::xml::node_operations
