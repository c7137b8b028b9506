// Helpers of the XML DOM tests: a fixture that proves every test released
// the COM objects it took, and short forms of the common reads.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/com/com.h"
#include "platform/xml/host_document.h"
#include "platform/xml/xml_dom.h"

namespace korrin::platform::xml::testing {

class XmlDomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize();
    live_at_start_ = LiveComObjects();
  }
  void TearDown() override {
    EXPECT_EQ(LiveComObjects(), live_at_start_) << "a test left COM objects alive";
    CoUninitialize();
  }

  // Loads `xml` into a fresh host document and gives its root element.
  ComPtr<IXMLDOMNode> LoadRoot(HostDocument& host, const char* xml) {
    std::string error;
    EXPECT_TRUE(host.Parse(xml, &error)) << error;
    return host.Node(host.Native().document_element());
  }

  static ComPtr<IXMLDOMDocument> NewFactoryDocument() {
    ComPtr<IXMLDOMDocument> document;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                               document.ReleaseAndGetVoidAddressOf()),
              S_OK);
    return document;
  }

 private:
  std::size_t live_at_start_ = 0;
};

inline std::u16string TypedValue(IXMLDOMNode* node) {
  VARIANT value;
  EXPECT_EQ(node->get_nodeTypedValue(&value), S_OK);
  EXPECT_EQ(value.vt, VT_BSTR);
  return value.bstrVal;
}

inline std::u16string NameOf(IXMLDOMNode* node) {
  std::u16string name;
  EXPECT_EQ(node->get_nodeName(&name), S_OK);
  return name;
}

inline ComPtr<IXMLDOMNode> SelectOne(IXMLDOMNode* node, const std::u16string& pattern) {
  ComPtr<IXMLDOMNode> found;
  EXPECT_EQ(node->selectSingleNode(pattern, found.ReleaseAndGetAddressOf()), S_OK);
  return found;
}

inline ComPtr<IXMLDOMElement> AsElement(const ComPtr<IXMLDOMNode>& node) {
  ComPtr<IXMLDOMElement> element;
  EXPECT_EQ(node.As(&element), S_OK);
  return element;
}

}  // namespace korrin::platform::xml::testing
