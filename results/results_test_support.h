// Test support: a host document built from XML text, its nodes as DOM nodes,
// and compact text of a node to compare against.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/com/com.h"
#include "platform/xml/host_document.h"

class HostDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize();
    liveBefore_ = korrin::platform::LiveComObjects();
  }
  void TearDown() override {
    factory_.Reset();
    korrin::platform::ClearFailures();
    EXPECT_EQ(korrin::platform::LiveComObjects(), liveBefore_) << "a COM reference was not released";
    CoUninitialize();
  }

  void Load(const std::string& xml) {
    std::string error;
    ASSERT_TRUE(host_.Parse(xml, &error)) << error;
  }
  // The DOM node at an XPath of the host document.
  ComPtr<IXMLDOMNode> NodeAt(const char* path) { return host_.Node(host_.Native().select_node(path).node()); }
  // The node's markup without indentation.
  std::string Markup(const char* path) {
    struct Writer : pugi::xml_writer {
      std::string text;
      void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    host_.Native().select_node(path).node().print(writer, "", pugi::format_raw);
    return writer.text;
  }
  IXMLDOMDocument* Factory() {
    if (!factory_)
      CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                       factory_.ReleaseAndGetVoidAddressOf());
    return factory_.Get();
  }

  korrin::platform::xml::HostDocument host_;

 private:
  ComPtr<IXMLDOMDocument> factory_;
  std::size_t liveBefore_ = 0;
};

// An element as the markup of these tests prints it.
inline std::string Element(const std::string& name, const std::string& text) {
  return text.empty() ? "<" + name + "/>" : "<" + name + ">" + text + "</" + name + ">";
}

// A product element as the merge writes it.
inline std::string Product(const std::string& id, const std::string& status, const std::string& name = "",
                           const std::string& price = "", const std::string& category = "") {
  return "<product>" + Element("status", status) + Element("price", price) + Element("bids", "") +
         Element("category", category) + Element("time_left", "") + Element("id", id) + Element("name", name) +
         "</product>";
}
