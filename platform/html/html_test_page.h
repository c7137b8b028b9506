// Test support: parses page text the way the search engine does and reads
// the document back as UTF-8 for readable failures.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/html/html_dom.h"

namespace korrin::platform::testing {

// Initialises COM for the test and proves at the end that every object the
// test made has been released.
class HtmlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize();
    live_before_ = LiveComObjects();
  }
  void TearDown() override {
    ClearFailures();
    EXPECT_EQ(LiveComObjects(), live_before_) << "a COM object was not released";
    CoUninitialize();
  }

 private:
  std::size_t live_before_ = 0;
};

struct ParsedPage {
  HRESULT result = E_FAIL;  // of the first step that failed, else S_OK
  ComPtr<IMarkupContainer> container;
  ComPtr<IHTMLDocument3> document;
};

// Document object, InitNew, markup services and pointers, ParseString, then
// the container's IHTMLDocument and IHTMLDocument3.
ParsedPage ParsePage(const std::u16string& text);

std::vector<ComPtr<IHTMLElement>> CollectionElements(IHTMLElementCollection* collection);
std::vector<ComPtr<IHTMLElement>> ElementsByTagName(IHTMLDocument3* document, const std::u16string& tag);
std::vector<ComPtr<IHTMLElement>> Children(IHTMLElement* element);

std::string InnerHtml(IHTMLElement* element);
std::string InnerText(IHTMLElement* element);
std::string TagName(IHTMLElement* element);

}  // namespace korrin::platform::testing
