// What a host needs beyond the DOM interfaces: a document it owns, loaded from
// and saved to text, whose nodes it can hand to the plug-ins.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/xml/xml_dom.h"

namespace korrin::platform::xml {

class HostDocument {
 public:
  HostDocument();
  ~HostDocument();
  HostDocument(const HostDocument&) = delete;
  HostDocument& operator=(const HostDocument&) = delete;

  // Replaces the content by the parsed text; false with a readable reason.
  bool Parse(std::string_view text, std::string* error);
  // The document as indented UTF-8 text with an XML declaration.
  std::string Serialize() const;

  // The host edits its own document with pugixml directly.
  pugi::xml_document& Native();

  // A DOM node for one of this document's nodes, to pass to a plug-in. The
  // node keeps the document's storage alive while it lives.
  ComPtr<IXMLDOMNode> Node(pugi::xml_node node);
  ComPtr<IXMLDOMDocument> Document();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace korrin::platform::xml
