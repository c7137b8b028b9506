// Compiled XPath queries, kept per thread: the merge evaluates the same few
// patterns thousands of times per search.
#pragma once

#include <string_view>

#include <pugixml.hpp>

namespace korrin::platform::xml {

// The compiled node-set query for `pattern`, or null when the pattern is not
// a valid XPath node-set expression. Valid until the next call on the thread.
const pugi::xpath_query* CompiledQuery(std::u16string_view pattern);

}  // namespace korrin::platform::xml
