// UTF-8 <-> UTF-16 without iconv: the engines (pugixml, myhtml) speak UTF-8,
// and these conversions sit on every page's hot path, so they write straight
// into a buffer sized for the worst case and trim it once.
#include <cstdint>

#include "platform/system/code_page.h"

namespace korrin::platform {

void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  const std::size_t start = out.size();
  // A UTF-8 text never needs more UTF-16 units than it has bytes.
  out.resize(start + utf8.size());
  char16_t* to = out.data() + start;
  const auto* from = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = from + utf8.size();
  while (from < end) {
    const unsigned char lead = *from;
    if (lead < 0x80) {
      *to++ = lead;
      ++from;
      continue;
    }
    int extra = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, minimum = 0x10000;
    }
    bool valid = extra > 0 && end - from > extra;
    for (int i = 1; valid && i <= extra; ++i) {
      valid = (from[i] & 0xC0) == 0x80;
      code = (code << 6) | (from[i] & 0x3F);
    }
    // Each byte that starts no valid sequence stands for one U+FFFD.
    if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      *to++ = u'\uFFFD';
      ++from;
      continue;
    }
    from += extra + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      *to++ = static_cast<char16_t>(0xD800 + (code >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      *to++ = static_cast<char16_t>(code);
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  AppendUtf8AsUtf16(text, out);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string utf8;
  // Three bytes at most for each UTF-16 unit (a pair makes four for two).
  utf8.resize(text.size() * 3);
  char* to = utf8.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t code = text[i];
    if (code < 0x80) {
      *to++ = static_cast<char>(code);
      continue;
    }
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;  // a lone surrogate
    }
    if (code < 0x800) {
      *to++ = static_cast<char>(0xC0 | (code >> 6));
      *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *to++ = static_cast<char>(0xE0 | (code >> 12));
      *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *to++ = static_cast<char>(0xF0 | (code >> 18));
      *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  utf8.resize(static_cast<std::size_t>(to - utf8.data()));
  return utf8;
}

}  // namespace korrin::platform
