/*
 * Turns UTF-8 text into ASCII markup in one pass: a decoder takes one code point at a time and
 * moves a shared position on, and the loop writes it as itself, a named entity, a space or a
 * numeric reference.
 */
#include "demo/html_text.h"

namespace korrin::demo {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at position and moves past it; a byte that does
// not start a valid sequence gives the replacement character.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
  // The position moves on before the checks, so even an invalid byte is consumed and the caller's
  // loop comes to an end. The caller must make sure that a byte is left.
  const auto lead = static_cast<unsigned char>(text[position++]);
  if (lead < 0x80) return lead;
  int continuation = 0;
  char32_t codePoint = 0;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    codePoint = lead & 0x07;
  } else {
    return kReplacementCharacter;
  }
  for (int index = 0; index < continuation; ++index) {
    if (position >= text.size()) return kReplacementCharacter;
    const auto next = static_cast<unsigned char>(text[position]);
    // The offending byte is not consumed, so it is read again as a possible start: C3 followed by
    // '<' gives the replacement character and then an escaped '<'.
    if ((next & 0xC0) != 0x80) return kReplacementCharacter;
    // Bytes E2 82 AC build up as 2, 130, 8364, which is written as the decimal reference 8364.
    codePoint = (codePoint << 6) | (next & 0x3F);
    ++position;
  }
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return kReplacementCharacter;
  return codePoint;
}

}  // namespace

std::string HtmlEscape(std::string_view utf8Text) {
  std::string escaped;
  escaped.reserve(utf8Text.size());
  std::size_t position = 0;
  while (position < utf8Text.size()) {
    const char32_t codePoint = NextCodePoint(utf8Text, position);
    switch (codePoint) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        if (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n') {
          escaped += ' ';
        } else if (codePoint < 0x80) {
          escaped += static_cast<char>(codePoint);
        } else {
          escaped += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
        }
    }
  }
  return escaped;
}

}  // namespace korrin::demo
