#include <charconv>
#include <string_view>

#include "platform/inet/internet.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsHostCharacter(char c) {
  auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u != 0x7f && c != '@' && c != '[' && c != ']' && c != '\\';
}

bool ParsePort(std::string_view text, INTERNET_PORT& port) {
  if (text.empty()) return false;
  unsigned value = 0;
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || value == 0 || value > 65535) return false;
  port = static_cast<INTERNET_PORT>(value);
  return true;
}

// Splits "host[:port]" or "[v6]:port"; the brackets of an IPv6 host stay, as an
// address needs them.
bool SplitHostAndPort(std::string_view authority, std::string& host, INTERNET_PORT& port) {
  std::string_view hostPart;
  std::string_view rest;
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close < 2) return false;
    for (char c : authority.substr(1, close - 1)) {
      bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!isHex && c != ':' && c != '.') return false;
    }
    hostPart = authority.substr(0, close + 1);
    rest = authority.substr(close + 1);
  } else {
    std::size_t colon = authority.find(':');
    hostPart = authority.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    if (hostPart.empty()) return false;
    for (char c : hostPart) {
      if (!IsHostCharacter(c)) return false;
    }
  }
  if (!rest.empty()) {
    if (rest.front() != ':' || !ParsePort(rest.substr(1), port)) return false;
  }
  host = std::string(hostPart);
  return true;
}

}  // namespace

BOOL AfxParseURL(const std::string& url, DWORD& serviceType, std::string& server, std::string& object,
                 INTERNET_PORT& port) {
  serviceType = AFX_INET_SERVICE_UNK;
  std::string_view text(url);
  DWORD service = AFX_INET_SERVICE_UNK;
  INTERNET_PORT parsedPort = 0;
  if (StartsWithNoCase(text, "http://")) {
    service = AFX_INET_SERVICE_HTTP;
    parsedPort = INTERNET_DEFAULT_HTTP_PORT;
    text.remove_prefix(7);
  } else if (StartsWithNoCase(text, "https://")) {
    service = AFX_INET_SERVICE_HTTPS;
    parsedPort = INTERNET_DEFAULT_HTTPS_PORT;
    text.remove_prefix(8);
  } else {
    return FALSE;
  }

  std::size_t authorityEnd = text.find_first_of("/?#");
  std::string_view authority = text.substr(0, authorityEnd);
  std::string_view remainder = authorityEnd == std::string_view::npos ? std::string_view() : text.substr(authorityEnd);
  // User information is never sent on; only the host after it counts.
  std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);

  std::string host;
  if (!SplitHostAndPort(authority, host, parsedPort)) return FALSE;

  // Everything after the host, "#" included, is the object: query values may
  // hold a "#" of their own, which the request then carries escaped.
  std::string target(remainder);
  if (target.empty() || target.front() != '/') target.insert(target.begin(), '/');

  serviceType = service;
  server = std::move(host);
  object = std::move(target);
  port = parsedPort;
  return TRUE;
}
