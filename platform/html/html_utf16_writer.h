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
    const std::size_t start = out_.size();
    out_.resize(start + ascii.size());
    char16_t* to = out_.data() + start;
    for (char c : ascii) *to++ = static_cast<char16_t>(static_cast<unsigned char>(c));
  }

  void AppendUtf16(std::u16string_view text) { out_.append(text); }

  // Any UTF-8; a byte that starts no valid sequence becomes U+FFFD.
  void AppendUtf8(std::string_view utf8) { AppendUtf8AsUtf16(utf8, out_); }

  // Upper-cases ASCII letters on the way (tag names).
  void AppendAsciiUpper(std::string_view ascii) {
    const std::size_t start = out_.size();
    out_.resize(start + ascii.size());
    char16_t* to = out_.data() + start;
    for (char c : ascii) {
      const auto byte = static_cast<unsigned char>(c);
      *to++ = static_cast<char16_t>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte);
    }
  }

 private:
  std::u16string& out_;
};

}  // namespace korrin::platform
