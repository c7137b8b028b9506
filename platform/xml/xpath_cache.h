// Compiled selection patterns, kept per thread: the merge evaluates the same
// few patterns thousands of times per search. A path of plain child names
// ("id", "product/id") is walked directly; anything else is XPath.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace korrin::platform::xml {

struct CompiledPattern {
  // The element names of a plain child path; empty for any other pattern.
  std::vector<std::string> child_path;
  pugi::xpath_query query;

  // Every match in document order.
  std::vector<pugi::xpath_node> SelectAll(const pugi::xpath_node& context) const;
  // The first match in document order, or a null node.
  pugi::xpath_node SelectFirst(const pugi::xpath_node& context) const;
  // Whether every match is an element.
  bool SelectsOnlyElements() const { return !child_path.empty(); }
};

// The compiled pattern, or null when the pattern is not a valid XPath
// node-set expression. Valid until the next call on the thread.
const CompiledPattern* CompiledQuery(std::u16string_view pattern);

}  // namespace korrin::platform::xml
