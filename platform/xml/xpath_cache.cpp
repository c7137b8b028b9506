#include "platform/xml/xpath_cache.h"

#include <functional>
#include <map>
#include <string>

#include "platform/system/code_page.h"

namespace korrin::platform::xml {
namespace {
// Enough for every pattern a plug-in uses; a caller that makes up patterns
// without end only costs recompilation.
constexpr std::size_t kMaximumCachedQueries = 64;
}  // namespace

const pugi::xpath_query* CompiledQuery(std::u16string_view pattern) {
  thread_local std::map<std::u16string, pugi::xpath_query, std::less<>> queries;
  if (auto found = queries.find(pattern); found != queries.end()) return &found->second;

  const std::string text = Utf16ToUtf8(pattern);
  pugi::xpath_query query;
  try {
    query = pugi::xpath_query(text.c_str());
  } catch (const pugi::xpath_exception&) {
    return nullptr;
  }
  if (!query || query.return_type() != pugi::xpath_type_node_set) return nullptr;
  if (queries.size() >= kMaximumCachedQueries) queries.clear();
  return &queries.emplace(std::u16string(pattern), std::move(query)).first->second;
}

}  // namespace korrin::platform::xml
