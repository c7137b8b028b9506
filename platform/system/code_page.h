// 8-bit text in the system's ANSI code page: the locale's character set, read
// from the environment without changing the process locale; UTF-8 when the
// locale names none or plain ASCII. Conversions go through iconv, with a fast
// path for UTF-8. Bytes that do not decode become U+FFFD; characters that the
// code page lacks become "?".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korrin::platform {

// The iconv name of the ANSI code page ("UTF-8", "ISO-8859-1", ...).
const std::string& AnsiCodePage();

std::u16string AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::u16string_view text);
// AnsiToUtf16 into a string the caller reuses (its capacity stays).
void AssignAnsiAsUtf16(std::string_view text, std::u16string& out);

// UTF-8 conversions that do not depend on the locale (for the engines that
// speak UTF-8 internally).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Writes the UTF-8 of `text` to `out`, which has room for
// kMaxUtf8BytesPerUtf16Unit bytes per unit, and gives the bytes written.
inline constexpr std::size_t kMaxUtf8BytesPerUtf16Unit = 3;  // a pair makes four for two
std::size_t Utf16ToUtf8(std::u16string_view text, char* out);
// Writes the UTF-16 of `utf8` to `out`, which has room for one unit per byte,
// and gives the units written.
std::size_t Utf8ToUtf16(std::string_view utf8, char16_t* out);
// Appends without a temporary string (the HTML serialisers' hot path).
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);

// For tests: use this code page instead of the locale's ("" restores it, read
// afresh from the environment). The name is normalised like a locale's; one
// that iconv does not know gives "UTF-8".
void OverrideAnsiCodePage(std::string name);

// The code page that a locale name gives ("de_DE.ISO-8859-1" gives
// "ISO-8859-1", "en_US.utf8" and "C" give "UTF-8"), normalised but not checked
// against iconv.
std::string CodePageOfLocale(std::string_view locale);

}  // namespace korrin::platform
