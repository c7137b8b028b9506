#pragma once

#include <string>
#include <string_view>

namespace korrin::demo {

struct PageResponse {
  int status = 200;
  std::string contentType = "text/html; charset=us-ascii";
  std::string body;
};

// A whole HTML page around body markup; the title is plain text.
PageResponse HtmlPage(std::string_view title, std::string_view bodyMarkup, int status = 200);
PageResponse NotFoundPage();
PageResponse PlainText(int status, std::string text);

}  // namespace korrin::demo
