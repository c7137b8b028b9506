// The XML DOM interfaces that the plug-ins call on the host's document and on
// their factory documents. Texts are UTF-16 (the platform's wide strings).
#pragma once

#include <string>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

enum DOMNodeType { NODE_INVALID = 0, NODE_ELEMENT = 1, NODE_ATTRIBUTE = 2, NODE_TEXT = 3 };

struct IXMLDOMNodeList;

struct IXMLDOMNode : IDispatch {
  static constexpr IID kIID{0x2933BF80, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  using Base = IDispatch;

  // The first node in document order that the XPath pattern selects relative to
  // this node: S_OK with the node, or S_FALSE with null when nothing matches.
  virtual HRESULT selectSingleNode(const std::u16string& pattern, IXMLDOMNode** result) = 0;
  // All nodes that the pattern selects, in document order (possibly none).
  virtual HRESULT selectNodes(const std::u16string& pattern, IXMLDOMNodeList** result) = 0;
  // A VT_BSTR variant holding the element's text (no data types are used).
  virtual HRESULT get_nodeTypedValue(VARIANT* value) = 0;
  // The element that contains this node; S_FALSE with null for the document.
  virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
  // Attaches `newChild` as the last child. A node created by another document
  // moves into this one; the returned node (and `newChild`) then refer to it.
  virtual HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** result) = 0;
  virtual HRESULT get_nodeName(std::u16string* name) = 0;
  virtual HRESULT get_text(std::u16string* text) = 0;
};

struct IXMLDOMNodeList : IDispatch {
  static constexpr IID kIID{0x2933BF82, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  using Base = IDispatch;

  virtual HRESULT get_length(LONG* length) = 0;
  // The node at a 0-based index; S_FALSE with null past the end.
  virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
};

struct IXMLDOMElement : IXMLDOMNode {
  static constexpr IID kIID{0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  using Base = IXMLDOMNode;

  // Replaces the element's whole content by this text.
  virtual HRESULT put_text(const std::u16string& text) = 0;
};

struct IXMLDOMDocument : IXMLDOMNode {
  static constexpr IID kIID{0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
  using Base = IXMLDOMNode;

  // A new, unattached node; only NODE_ELEMENT (as VT_I4) is supported.
  virtual HRESULT createNode(const VARIANT& type, const std::u16string& name, const std::u16string& namespaceURI,
                             IXMLDOMNode** node) = 0;
};

// The MSXML document class that factory documents are made from.
constexpr CLSID CLSID_DOMDocument{0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
