// The HTML document interfaces that the page hooks use, and the markup
// services that turn page text into a document. Texts are UTF-16.
#pragma once

#include <string>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

struct IHTMLElementCollection : IDispatch {
  static constexpr IID kIID{0x3050F21F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
  using Base = IDispatch;

  virtual HRESULT get_length(LONG* length) = 0;
  // `name` is the 0-based position as VT_I4; `index` is VARIANT::Missing().
  // S_OK with null when the position is out of range.
  virtual HRESULT item(const VARIANT& name, const VARIANT& index, IDispatch** element) = 0;
};

struct IHTMLElement : IDispatch {
  static constexpr IID kIID{0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
  using Base = IDispatch;

  // The markup inside the element: upper-case tag names, attribute values in
  // double quotes as written in the page, void elements without end tags.
  virtual HRESULT get_innerHTML(std::u16string* html) = 0;
  // The element's text as a browser shows it.
  virtual HRESULT get_innerText(std::u16string* text) = 0;
  // A dispatch object whose IHTMLElementCollection holds the direct child
  // elements in source order.
  virtual HRESULT get_children(IDispatch** children) = 0;
  // S_OK with null for the root element.
  virtual HRESULT get_parentElement(IHTMLElement** parent) = 0;
  // With flags 2: the attribute's text as VT_BSTR, VT_NULL when absent;
  // "selected" (and the other boolean attributes) as VT_BOOL.
  virtual HRESULT getAttribute(const std::u16string& name, LONG flags, VARIANT* value) = 0;
  virtual HRESULT get_tagName(std::u16string* name) = 0;
};

struct IHTMLDocument : IDispatch {
  static constexpr IID kIID{0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}};
  using Base = IDispatch;
};

struct IHTMLDocument2 : IHTMLDocument {
  static constexpr IID kIID{0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
  using Base = IHTMLDocument;
};

struct IHTMLDocument3 : IDispatch {
  static constexpr IID kIID{0x3050F485, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
  using Base = IDispatch;

  // All elements of that tag, in source order; the name matches in any case.
  virtual HRESULT getElementsByTagName(const std::u16string& tagName, IHTMLElementCollection** elements) = 0;
};

struct IPersistStreamInit : IUnknown {
  static constexpr IID kIID{0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
  using Base = IUnknown;

  virtual HRESULT InitNew() = 0;
};

struct IMarkupPointer : IUnknown {
  static constexpr IID kIID{0x3050F49F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
  using Base = IUnknown;
};

// A parsed page. Its IHTMLDocument (and that one's IHTMLDocument3) is the
// document that the page hooks walk.
struct IMarkupContainer : IUnknown {
  static constexpr IID kIID{0x3050F5F9, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
  using Base = IUnknown;
};

struct IMarkupServices : IUnknown {
  static constexpr IID kIID{0x3050F4A0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
  using Base = IUnknown;

  virtual HRESULT CreateMarkupPointer(IMarkupPointer** pointer) = 0;
  // Parses the text (one thread, no scripts, nothing loaded) up to its first
  // zero character into a new container. Every text gives one, an empty text
  // too (its document holds only html, head and body); callers still treat
  // S_OK with null as "no markup".
  virtual HRESULT ParseString(const std::u16string& html, DWORD flags, IMarkupContainer** container,
                              IMarkupPointer* start, IMarkupPointer* end) = 0;
};

constexpr CLSID CLSID_HTMLDocument{0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
