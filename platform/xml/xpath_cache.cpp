#include "platform/xml/xpath_cache.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>

#include "platform/system/code_page.h"

namespace korrin::platform::xml {
namespace {

// Enough for every pattern a plug-in uses; a caller that makes up patterns
// without end only costs recompilation.
constexpr std::size_t kMaximumCachedQueries = 64;

bool IsNameCharacter(unsigned char c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80) return true;
  return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.');
}

// "a/b/c" with plain names, split; empty for any other pattern.
std::vector<std::string> ChildPathOf(std::string_view pattern) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= pattern.size()) {
    const std::size_t end = std::min(pattern.find('/', start), pattern.size());
    const std::string_view name = pattern.substr(start, end - start);
    if (name.empty()) return {};
    for (std::size_t i = 0; i < name.size(); ++i)
      if (!IsNameCharacter(static_cast<unsigned char>(name[i]), i == 0)) return {};
    names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

bool IsElement(pugi::xml_node node) { return node.type() == pugi::node_element; }

// Asks for the memory of `node` and of what usually follows it: pugixml
// allocates a parsed document's nodes in document order, so a node's
// subtree comes next.
void PrefetchSubtree(pugi::xml_node node) {
  constexpr int kLines = 16;
  const char* start = static_cast<const char*>(static_cast<const void*>(node.internal_object()));
  if (!start) return;
  for (int line = 0; line < kLines; ++line) __builtin_prefetch(start + 64 * line);
}

// Visits the matches of `names[depth..]` below `node` in document order until
// `visit` returns false; false when stopped. A path's first step can cross
// thousands of siblings ("product/id" in a large results node) whose nodes
// are no longer in the cache: the siblings a few ahead are fetched meanwhile.
template <class Visit>
bool WalkChildPath(pugi::xml_node node, const std::vector<std::string>& names, std::size_t depth, Visit& visit) {
  constexpr int kSiblingsAhead = 4;
  const bool last = depth + 1 == names.size();
  const char* name = names[depth].c_str();
  pugi::xml_node ahead;
  if (!last) {
    ahead = node.first_child();
    for (int i = 0; i < kSiblingsAhead && ahead; ++i) {
      PrefetchSubtree(ahead);
      ahead = ahead.next_sibling();
    }
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (ahead) {
      PrefetchSubtree(ahead);
      ahead = ahead.next_sibling();
    }
    // The first letter settles most mismatches without a call; only elements
    // count (processing instructions have names too).
    const char* child_name = child.name();
    if (child_name[0] != name[0] || std::strcmp(child_name, name) != 0 || !IsElement(child)) continue;
    if (last ? !visit(child) : !WalkChildPath(child, names, depth + 1, visit)) return false;
  }
  return true;
}

}  // namespace

std::vector<pugi::xpath_node> CompiledPattern::SelectAll(const pugi::xpath_node& context) const {
  std::vector<pugi::xpath_node> found;
  if (child_path.empty()) {
    pugi::xpath_node_set nodes = query.evaluate_node_set(context);
    nodes.sort();
    found.assign(nodes.begin(), nodes.end());
    return found;
  }
  auto collect = [&found](pugi::xml_node node) {
    found.emplace_back(node);
    return true;
  };
  if (const pugi::xml_node node = context.node()) WalkChildPath(node, child_path, 0, collect);
  return found;
}

pugi::xpath_node CompiledPattern::SelectFirst(const pugi::xpath_node& context) const {
  if (child_path.empty()) return query.evaluate_node(context);
  pugi::xml_node first;
  auto stop_at_first = [&first](pugi::xml_node node) {
    first = node;
    return false;
  };
  if (context.node()) WalkChildPath(context.node(), child_path, 0, stop_at_first);
  return pugi::xpath_node(first);
}

const CompiledPattern* CompiledQuery(std::u16string_view pattern) {
  thread_local std::map<std::u16string, CompiledPattern, std::less<>> patterns;
  if (auto found = patterns.find(pattern); found != patterns.end()) return &found->second;

  const std::string text = Utf16ToUtf8(pattern);
  CompiledPattern compiled;
  compiled.child_path = ChildPathOf(text);
  if (compiled.child_path.empty()) {
    try {
      compiled.query = pugi::xpath_query(text.c_str());
    } catch (const pugi::xpath_exception&) {
      return nullptr;
    }
    if (!compiled.query || compiled.query.return_type() != pugi::xpath_type_node_set) return nullptr;
  }
  if (patterns.size() >= kMaximumCachedQueries) patterns.clear();
  return &patterns.emplace(std::u16string(pattern), std::move(compiled)).first->second;
}

}  // namespace korrin::platform::xml
