// Appends to UTF-16 text straight from the tree's UTF-8, so that the
// serialisers make their result in one pass and, when the caller reuses its
// string, without allocating.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/code_page.h"

namespace korrin::platform {

class Utf16Writer {
 public:
  explicit Utf16Writer(std::u16string& out) : out_(out) {}

  std::u16string& Text() { return out_; }

  void Push(char16_t c) { out_.push_back(c); }

  // ASCII only (markup and references).
  void AppendAscii(std::string_view ascii) {
    AppendWidened(ascii, [](unsigned char byte) { return byte; });
  }

  void AppendUtf16(std::u16string_view text) { out_.append(text); }

  // Any UTF-8; a byte that starts no valid sequence becomes U+FFFD.
  void AppendUtf8(std::string_view utf8) {
    if (utf8.size() > kPieceUnits) return AppendUtf8AsUtf16(utf8, out_);
    char16_t units[kPieceUnits];
    out_.append(units, Utf8ToUtf16(utf8, units));
  }

  // Upper-cases ASCII letters on the way (tag names).
  void AppendAsciiUpper(std::string_view ascii) {
    AppendWidened(ascii, [](unsigned char byte) { return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte; });
  }

 private:
  // Most pieces (names, words, values) are short: they are widened on the
  // stack and appended with one copy, which spares the string's zero-filling
  // of the room it grows by.
  static constexpr std::size_t kPieceUnits = 64;

  template <class Widen>
  void AppendWidened(std::string_view bytes, Widen widen) {
    char16_t units[kPieceUnits];
    while (!bytes.empty()) {
      const std::size_t count = bytes.size() < kPieceUnits ? bytes.size() : kPieceUnits;
      for (std::size_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(widen(static_cast<unsigned char>(bytes[i])));
      out_.append(units, count);
      bytes.remove_prefix(count);
    }
  }

  std::u16string& out_;
};

}  // namespace korrin::platform
