// Documents for the site adapters' tests, made through the platform's own
// classes as the plug-in meets them: HTML result pages parsed by the markup
// services, and XML criteria and results nodes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/html/html_dom.h"
#include "platform/xml/xml_dom.h"

namespace korrin::site_test {

// COM for the test's thread, for the life of a fixture.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

// The UTF-8 page as the engine would hand it to a page hook. Everything used
// to build it is released again; the document is the only reference left, so
// a hook that receives it by move owns the whole page. Empty when any step
// fails.
ComPtr<IHTMLDocument3> ParseHtmlPage(std::string_view utf8Html);

// A new XML document, and an element of it appended under `parent` (the
// document when null) with UTF-8 text.
ComPtr<IXMLDOMDocument> NewXmlDocument();
ComPtr<IXMLDOMNode> AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, std::u16string_view name,
                                  std::string_view utf8Text = {});

// A "criteria" element under `parent` holding one child per (name, UTF-8
// text), in order.
ComPtr<IXMLDOMNode> MakeCriteria(IXMLDOMDocument* document, IXMLDOMNode* parent,
                                 const std::vector<std::pair<std::u16string, std::string>>& children);

// The products under a results node, each as its children's names and UTF-8
// texts, in document order.
using Product = std::map<std::string, std::string>;
std::vector<Product> ReadProducts(IXMLDOMNode* results);

}  // namespace korrin::site_test
