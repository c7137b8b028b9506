#pragma once

#include <string>
#include <string_view>

namespace korrin::demo {

// Plain UTF-8 text as HTML text or a double-quoted attribute value. Characters
// beyond ASCII become character references, so the pages are plain ASCII and
// read the same whatever code page the reader decodes them with.
std::string HtmlEscape(std::string_view utf8Text);

}  // namespace korrin::demo
