// The classes that CoCreateInstance can make: the XML DOM document and the
// HTML document. Kept here, above the folders that implement them, so that
// com/ needs neither.
#include "platform/class_table.h"

#include "platform/html/html_document_factory.h"
#include "platform/xml/xml_document_factory.h"

namespace korrin::platform {

const CreatableClass* FindCreatableClass(REFCLSID clsid) {
  static const CreatableClass kClasses[] = {
      {CLSID_DOMDocument, "DOMDocument", &CreateXmlDocument},
      {CLSID_HTMLDocument, "HTMLDocument", &CreateHtmlDocument},
  };
  for (const auto& c : kClasses)
    if (c.clsid == clsid) return &c;
  return nullptr;
}

}  // namespace korrin::platform
