// Test support: page text parsed into an HTML document the way the search
// engine parses a fetched page, so the parser tests read real markup.
#pragma once

#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/html/html_dom.h"

class HtmlTestPage {
 public:
  // Fails the running test when a step of the parse fails.
  explicit HtmlTestPage(std::u16string_view html);

  // A new reference to the parsed document (empty when the parse failed).
  ComPtr<IHTMLDocument3> Document() const { return document_; }

 private:
  // The steps, apart so that a failed assertion can leave them.
  void Build(std::u16string_view html);

  ComPtr<IMarkupServices> services_;
  ComPtr<IMarkupPointer> start_;
  ComPtr<IMarkupPointer> end_;
  ComPtr<IMarkupContainer> container_;
  ComPtr<IHTMLDocument3> document_;
};
