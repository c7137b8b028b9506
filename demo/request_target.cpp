/*
 * Splits a request's address into host, path and query pairs, and decodes values on demand.
 * Parsing narrows one string view from left to right and copies the pieces out, so the result does
 * not depend on the caller's buffers. Query text stays encoded until after the split; decoding
 * earlier would let an encoded "&" or "=" break a value apart.
 */
#include "demo/request_target.h"

#include <algorithm>

namespace korrin::demo {

namespace {

// A query is never longer than this many pairs in any page the plug-ins ask for.
constexpr std::size_t kMostQueryPairs = 64;

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
  });
  return lower;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == prefix;
}

// "user@host:port" or "[::1]:port" to the bare host name.
std::string HostName(std::string_view authority) {
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A bracketed IPv6 host contains colons itself, so it is cut at the bracket and not at the first
  // colon. The brackets stay part of the name.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    return LowerAscii(authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1));
  }
  return LowerAscii(authority.substr(0, authority.find(':')));
}

int HexValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

std::vector<QueryPair> SplitQuery(std::string_view query) {
  std::vector<QueryPair> pairs;
  while (!query.empty() && pairs.size() < kMostQueryPairs) {
    const auto ampersand = query.find('&');
    const std::string_view pair = query.substr(0, ampersand);
    query = ampersand == std::string_view::npos ? std::string_view{} : query.substr(ampersand + 1);
    // Empty pieces are skipped and do not count towards the limit: "&&&a&&" yields one pair.
    if (pair.empty()) continue;
    // The first "=" divides the pair, so "a=b=c" has the value "b=c". A key without "=" gets an
    // empty value, which Find still reports as present.
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) {
      pairs.push_back({std::string(pair), {}});
    } else {
      pairs.push_back({std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1))});
    }
  }
  return pairs;
}

}  // namespace

// Keys are compared exactly, including case. The pointer refers into query and is valid while that
// vector is unchanged.
const std::string* RequestTarget::Find(std::string_view key) const {
  for (const QueryPair& pair : query) {
    if (pair.key == key) return &pair.value;
  }
  return nullptr;
}

std::string RequestTarget::Decoded(std::string_view key) const {
  const std::string* value = Find(key);
  return value ? PercentDecode(*value, true) : std::string{};
}

RequestTarget ParseRequestTarget(std::string_view target, std::string_view hostHeader) {
  RequestTarget parsed;
  // The fragment goes first, so that a "?" inside it is not taken for the start of the query.
  if (const auto hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);

  if (StartsWithNoCase(target, "http://")) {
    target.remove_prefix(7);
    // A query may follow the host directly, so "?" ends the authority too; the path then becomes
    // "/".
    const auto authorityEnd = target.find_first_of("/?");
    parsed.host = HostName(target.substr(0, authorityEnd));
    target = authorityEnd == std::string_view::npos ? std::string_view{} : target.substr(authorityEnd);
  } else {
    parsed.host = HostName(hostHeader);
  }

  const auto question = target.find('?');
  const std::string_view path = target.substr(0, question);
  parsed.path = std::string(path.empty() ? std::string_view("/") : path);
  if (question != std::string_view::npos) parsed.query = SplitQuery(target.substr(question + 1));
  return parsed;
}

std::string PercentDecode(std::string_view encoded, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(encoded.size());
  for (std::size_t position = 0; position < encoded.size(); ++position) {
    const char character = encoded[position];
    if (character == '%' && position + 2 < encoded.size() && HexValue(encoded[position + 1]) >= 0 &&
        HexValue(encoded[position + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(encoded[position + 1]) * 16 + HexValue(encoded[position + 2]));
      // The loop's own increment takes the third character. Decoded output is not scanned again,
      // so "%2B" stays a plus sign.
      position += 2;
    } else if (character == '+' && plusIsSpace) {
      decoded += ' ';
    } else {
      decoded += character;
    }
  }
  return decoded;
}

}  // namespace korrin::demo
