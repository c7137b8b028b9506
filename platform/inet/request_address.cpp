#include "platform/inet/request_address.h"

#include <string_view>

namespace korrin::platform::inet {
namespace {

bool IsValidServer(std::string_view server) {
  if (server.empty()) return false;
  for (char c : server) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
    if (c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return false;
  }
  return true;
}

bool IsBareIpv6(std::string_view server) {
  if (server.find(':') == std::string_view::npos) return false;
  for (char c : server) {
    bool isHex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!isHex && c != ':' && c != '.') return false;
  }
  return true;
}

bool IsBracketed(std::string_view server) { return server.size() > 2 && server.front() == '[' && server.back() == ']'; }

void AppendEscapedObject(std::string& address, std::string_view object) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (object.empty() || object.front() != '/') address += '/';
  for (char c : object) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == ' ' || c == '#') {
      address += '%';
      address += kHex[u >> 4];
      address += kHex[u & 0x0f];
    } else {
      address += c;
    }
  }
}

}  // namespace

std::optional<std::string> RequestAddress(bool secure, const std::string& server, INTERNET_PORT port,
                                          const std::string& object) {
  if (!IsValidServer(server)) return std::nullopt;
  bool bareIpv6 = IsBareIpv6(server);
  // A colon outside an IPv6 address would read as a port.
  if (!bareIpv6 && !IsBracketed(server) && server.find(':') != std::string::npos) return std::nullopt;
  INTERNET_PORT defaultPort = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  std::string address = secure ? "https://" : "http://";
  // A bare IPv6 address needs its brackets back to stand in an address.
  if (bareIpv6) address += '[';
  address += server;
  if (bareIpv6) address += ']';
  if (port != 0 && port != defaultPort) {
    address += ':';
    address += std::to_string(port);
  }
  AppendEscapedObject(address, object);
  return address;
}

}  // namespace korrin::platform::inet
