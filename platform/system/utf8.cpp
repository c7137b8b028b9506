// UTF-8 <-> UTF-16 without iconv: the engines (pugixml, myhtml) speak UTF-8,
// and these conversions sit on every page's hot path, so they write straight
// into a buffer sized for the worst case and trim it once. Pages are mostly
// ASCII, which goes across a vector register at a time.
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/system/code_page.h"

namespace korrin::platform {
namespace {

#if defined(__SSE2__)

constexpr bool kAsciiBlocks = true;

// Widens the ASCII bytes at `from`, 16 and then 8 at a time, and stops at the
// first other byte or when fewer than 8 bytes are left. A block writes all its
// units even when only some of its bytes are ASCII, so `to` must have room for
// as many units as bytes are left; the caller's byte loop writes over the rest.
void WidenAscii(const unsigned char*& from, const unsigned char* end, char16_t*& to) {
  const __m128i zero = _mm_setzero_si128();
  while (end - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(bytes, zero));
    const auto others = static_cast<unsigned>(_mm_movemask_epi8(bytes));  // a bit for each byte of 0x80 or more
    if (others != 0) {
      from += std::countr_zero(others);
      to += std::countr_zero(others);
      return;
    }
    from += 16;
    to += 16;
  }
  if (end - from >= 8) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(bytes, zero));
    const int ascii = std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(bytes)) | 0x100u);
    from += ascii;
    to += ascii;
  }
}

// Narrows the ASCII units at `from`, 8 and then 4 at a time, as above: `to`
// needs room for as many bytes as units are left.
void NarrowAscii(const char16_t*& from, const char16_t* end, char*& to) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i nonAsciiBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  // Two bits for each unit above 0x7F.
  const auto others = [&](__m128i units) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, nonAsciiBits), zero))) ^
           0xFFFFu;
  };
  while (end - from >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // Units above 0xFF saturate; they are not ASCII, so they are written over.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(units, units));
    if (const unsigned marks = others(units); marks != 0) {
      from += std::countr_zero(marks) / 2;
      to += std::countr_zero(marks) / 2;
      return;
    }
    from += 8;
    to += 8;
  }
  if (end - from >= 4) {
    const __m128i units = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(units, units)));
    std::memcpy(to, &packed, sizeof packed);
    const int ascii = std::countr_zero((others(units) & 0xFFu) | 0x100u) / 2;
    from += ascii;
    to += ascii;
  }
}

#else

// Elsewhere the byte loops do it all.
constexpr bool kAsciiBlocks = false;
void WidenAscii(const unsigned char*&, const unsigned char*, char16_t*&) {}
void NarrowAscii(const char16_t*&, const char16_t*, char*&) {}

#endif

}  // namespace

std::size_t Utf8ToUtf16(std::string_view utf8, char16_t* out) {
  char16_t* to = out;
  const auto* from = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = from + utf8.size();
  while (from < end) {
    const unsigned char lead = *from;
    if (lead < 0x80) {
      // Units written never outnumber bytes read, so the room left is at
      // least the bytes left.
      if (kAsciiBlocks && end - from >= 8) {
        WidenAscii(from, end, to);
        continue;
      }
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
  return static_cast<std::size_t>(to - out);
}

void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  const std::size_t start = out.size();
  // A UTF-8 text never needs more UTF-16 units than it has bytes.
  out.resize(start + utf8.size());
  out.resize(start + Utf8ToUtf16(utf8, out.data() + start));
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  AppendUtf8AsUtf16(text, out);
  return out;
}

std::size_t Utf16ToUtf8(std::u16string_view text, char* out) {
  char* to = out;
  const char16_t* from = text.data();
  const char16_t* end = from + text.size();
  while (from < end) {
    std::uint32_t code = *from;
    if (code < 0x80) {
      // Three bytes of room for each unit left, more than a block writes.
      if (kAsciiBlocks && end - from >= 4) {
        NarrowAscii(from, end, to);
        continue;
      }
      *to++ = static_cast<char>(code);
      ++from;
      continue;
    }
    ++from;
    if (code >= 0xD800 && code <= 0xDBFF && from < end && *from >= 0xDC00 && *from <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (*from - 0xDC00);
      ++from;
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
  return static_cast<std::size_t>(to - out);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string utf8;
  utf8.resize(text.size() * kMaxUtf8BytesPerUtf16Unit);
  utf8.resize(Utf16ToUtf8(text, utf8.data()));
  return utf8;
}

}  // namespace korrin::platform
