// Where a 301, 302 or 303 answer sends the fetcher next.
#pragma once

#include <optional>
#include <string>

namespace korrin::engine {

// The text after the first "ocation: " in the raw headers, up to the end of its
// line; nullopt when the headers hold none.
std::optional<std::string> LocationFromHeaders(const std::string& rawHeaders);

// Resolves a Location value against the address that was requested: an
// absolute http(s) address stands as it is; "//host/..." keeps the scheme;
// "/path" keeps scheme and host; any other relative text replaces the last
// path segment. Empty when the target cannot be resolved.
std::string ResolveRedirect(const std::string& requested, const std::string& location);

}  // namespace korrin::engine
