#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korrin::demo {

// One key=value of a query, both as sent (still percent-encoded).
struct QueryPair {
  std::string key;
  std::string value;
};

// A request's target split into its parts. Proxy requests carry the whole
// address ("http://host/path?query"); plain ones carry the path and name the
// host in their Host header.
struct RequestTarget {
  std::string host;  // lower case, without port
  std::string path;  // as sent, "/" when empty
  std::vector<QueryPair> query;

  // The first pair with this key, as sent; nullptr when there is none.
  const std::string* Find(std::string_view key) const;
  // The first pair's value decoded ("+" as space), or empty.
  std::string Decoded(std::string_view key) const;
};

RequestTarget ParseRequestTarget(std::string_view target, std::string_view hostHeader);

// Percent-decoding of a query value; a "%" without two hex digits stays as it is.
std::string PercentDecode(std::string_view encoded, bool plusIsSpace);

}  // namespace korrin::demo
