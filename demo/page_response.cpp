/*
 * Builds complete responses as values; the not-found page goes through the same HTML wrapper as
 * other pages, while plain text bypasses it.
 */
#include "demo/page_response.h"

#include "demo/html_text.h"

namespace korrin::demo {

PageResponse HtmlPage(std::string_view title, std::string_view bodyMarkup, int status) {
  PageResponse response;
  response.status = status;
  response.body = "<html>\n<head><title>" + HtmlEscape(title) + "</title></head>\n<body>\n";
  // The markup goes in unescaped, unlike the title, so text inside it must have been escaped
  // beforehand.
  response.body += bodyMarkup;
  response.body += "</body>\n</html>\n";
  return response;
}

PageResponse NotFoundPage() {
  return HtmlPage("Not Found", "<h1>Not Found</h1>\n<p>The page you asked for is not here.</p>\n", 404);
}

PageResponse PlainText(int status, std::string text) {
  PageResponse response;
  response.status = status;
  response.contentType = "text/plain; charset=us-ascii";
  response.body = std::move(text);
  return response;
}

}  // namespace korrin::demo
