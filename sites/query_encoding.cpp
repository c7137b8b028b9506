/*
 * Encodes a value in two passes, leaving room for a site's keyword rule between them: the first
 * escapes bytes but keeps spaces, the second replaces the spaces still left.
 */
#include "sites/query_encoding.h"

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string PercentEncodeQueryValue(std::string_view value) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(value.size());
  for (const char byte : value) {
    // Where char is signed, byte 0xE9 is negative and its shifted value would index outside
    // kHexDigits; unsigned, it gives E and 9.
    const auto c = static_cast<unsigned char>(byte);
    if (IsUnreserved(c) || c == ' ') {
      encoded += byte;
    } else {
      encoded += '%';
      encoded += kHexDigits[c >> 4];
      encoded += kHexDigits[c & 0x0F];
    }
  }
  return encoded;
}

std::string EncodeRemainingSpaces(std::string value) {
  std::string encoded;
  encoded.reserve(value.size());
  for (const char c : value) {
    if (c == ' ')
      encoded += "%20";
    else
      encoded += c;
  }
  return encoded;
}
