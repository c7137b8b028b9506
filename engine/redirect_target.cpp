/*
 * Finds the next address after a redirect in two steps: LocationFromHeaders cuts the value out of
 * the raw headers, and ResolveRedirect joins it to the address just requested. Both work on plain
 * text and leave it to the fetcher to refuse a scheme.
 */
#include "engine/redirect_target.h"

#include <algorithm>
#include <cctype>

namespace korrin::engine {

std::optional<std::string> LocationFromHeaders(const std::string& rawHeaders) {
  // Leaving out the first letter lets one search match both "Location: " and "location: ".
  const auto start = rawHeaders.find("ocation: ");
  if (start == std::string::npos) return std::nullopt;
  const auto valueStart = start + 9;
  auto end = rawHeaders.find("\r\n", valueStart);
  // Headers with bare newlines still end the value; with no line end at all, the rest of the text
  // is taken.
  if (end == std::string::npos) end = rawHeaders.find('\n', valueStart);
  return rawHeaders.substr(valueStart, end == std::string::npos ? std::string::npos : end - valueStart);
}

std::string ResolveRedirect(const std::string& requested, const std::string& location) {
  // Any address with a scheme stands as it is; one the fetcher cannot speak
  // is refused when it is split.
  const auto colon = location.find(':');
  // The colon must come before any slash, query or fragment, so "/a:b" is a path. If none of those
  // occurs, the search gives npos, which is greater than any position.
  if (colon != std::string::npos && colon > 0 && location.find_first_of("/?#") > colon &&
      std::all_of(location.begin(), location.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
      }))
    return location;

  const auto schemeEnd = requested.find("://");
  if (schemeEnd == std::string::npos) return {};
  const std::string scheme = requested.substr(0, schemeEnd + 1);  // "http:"
  if (location.rfind("//", 0) == 0) return scheme + location;

  const auto hostStart = schemeEnd + 3;
  const auto pathStart = requested.find_first_of("/?#", hostStart);
  // Without a path, npos makes this the whole address.
  const std::string origin = requested.substr(0, pathStart);
  if (location.empty()) return requested;
  if (location[0] == '/') return origin + location;
  if (location[0] == '?') {
    const auto queryStart = requested.find('?', hostStart);
    return requested.substr(0, queryStart) + location;
  }

  // A relative path replaces the last segment of the requested path.
  std::string path = pathStart == std::string::npos ? "/" : requested.substr(pathStart);
  path = path.substr(0, path.find_first_of("?#"));
  if (path.empty() || path[0] != '/') path = "/" + path;
  // "/dir/page" is kept up to its last slash, so "other" gives "/dir/other".
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

}  // namespace korrin::engine
