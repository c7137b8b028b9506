// The conversions take ASCII runs a block at a time; runs that end just
// before, at and after a block's end, followed by multibyte and invalid
// input, must convert as one character at a time would.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/code_page.h"

namespace korrin::platform {
namespace {

// One character at a time, straight from the rules: a byte that starts no
// valid sequence gives one U+FFFD.
std::u16string ReferenceUtf8ToUtf16(std::string_view text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only start overlong forms of ASCII, and F5 and above would exceed U+10FFFF,
    // so they get length 0, as continuation bytes do.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    // A sequence cut short by the end of the text is invalid, and this check also keeps text[i +
    // k] in range.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = next >= 0x80 && next <= 0xBF;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Some bad values show only once assembled: ED A0 80 gives 0xD800, a surrogate, and F4 90 80
    // 80 gives 0x110000.
    if (valid && ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                  (length == 4 && (code < 0x10000 || code > 0x10FFFF))))
      valid = false;
    if (!valid) {
      out.push_back(u'\uFFFD');
      // Skips one byte, not the whole failed sequence, so a cut-off E2 82 gives two U+FFFD and ED
      // A0 80 gives three.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // For U+1F600 the rest is 0xF600: its upper ten bits are 0x3D, giving D83D, and its lower
      // ten are 0x200, giving DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

// Expects a code point that is no surrogate; the caller replaces those first. U+20AC becomes E2 82
// AC.
void AppendReferenceUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A pair gives its character; a lone surrogate gives U+FFFD.
std::string ReferenceUtf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i steps over the low half,
      // which would otherwise count as a lone surrogate.
      AppendReferenceUtf8(0x10000 + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u), out);
      ++i;
    } else {
      AppendReferenceUtf8(high || low ? 0xFFFDu : unit, out);
    }
  }
  return out;
}

// Clusters around multiples of 4, 8 and 16, because decoding takes blocks of 16 and 8 bytes and
// encoding takes blocks of 8 and 4 units.
const std::vector<std::size_t> kRunLengths{0, 1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 31, 32, 33, 48};

std::string AsciiRun(std::size_t length) {
  std::string run;
  // Even places hold letters and odd places 0x7D to 0x7F, so runs reach the highest ASCII value,
  // right at the limit of the block test. A run of 4 is 'a', 0x7E, 'c', 0x7F.
  for (std::size_t i = 0; i < length; ++i) run.push_back(static_cast<char>(i % 2 == 0 ? 'a' + i % 26 : 0x7F - i % 3));
  return run;
}

std::u16string WideAsciiRun(std::size_t length) {
  const std::string narrow = AsciiRun(length);
  return std::u16string(narrow.begin(), narrow.end());
}

TEST(Utf8BlocksTest, AsciiRunsBeforeMultibyteAndInvalidBytesDecodeAsOneByteAtATime) {
  // Valid sequences of two to four bytes, stray and overlong bytes, an encoded surrogate, a value
  // above U+10FFFF and truncated sequences. NUL needs its explicit length, since a plain literal
  // would end at it.
  const std::vector<std::string> tails{"\xC3\xA9",     "\xE2\x82\xAC",      "\xF0\x9F\x98\x80",  "\x80",     "\xFF",
                                       "\xC0\xAF",     "\xED\xA0\x80",      "\xF4\x90\x80\x80",  "\xE2\x82", "\xC3",
                                       "\xF0\x9F\x98", "\xC3\xA9\xC3\xA9z", std::string("\0", 1)};
  for (std::size_t before : kRunLengths) {
    for (const std::string& tail : tails) {
      for (std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{17}}) {
        // Some tails cut short at the very end, others before more text.
        const std::string text = AsciiRun(before) + tail + AsciiRun(after);
        SCOPED_TRACE(testing::Message() << "run " << before << ", tail of " << tail.size() << ", then " << after);
        EXPECT_EQ(Utf8ToUtf16(text), ReferenceUtf8ToUtf16(text));
        // Starts non-empty to show that appending keeps the units already there and writes after
        // them.
        std::u16string appended = u"\u00E9x";
        AppendUtf8AsUtf16(text, appended);
        EXPECT_EQ(appended, u"\u00E9x" + ReferenceUtf8ToUtf16(text));
        // One unit per input byte is the least room the raw overload may be given, since a block
        // writes all its units even when it stops early. Leftover '#' would reveal a returned
        // count that is too large.
        std::u16string buffer(text.size(), u'#');
        buffer.resize(Utf8ToUtf16(text, buffer.data()));
        EXPECT_EQ(buffer, ReferenceUtf8ToUtf16(text));
      }
    }
  }
}

TEST(Utf8BlocksTest, AsciiRunsAfterMultibyteBytesDecodeAsOneByteAtATime) {
  for (std::size_t lead : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
    for (std::size_t run : kRunLengths) {
      std::string text;
      // Each of these characters takes three bytes but gives one unit, so the block code starts
      // with its input and output positions apart: 21 bytes read against 7 units written for the
      // longest lead.
      for (std::size_t i = 0; i < lead; ++i) text += "\xE6\x97\xA5";
      text += AsciiRun(run) + "\xC3\xA9" + AsciiRun(run) + "\x80";
      SCOPED_TRACE(testing::Message() << lead << " characters, then runs of " << run);
      EXPECT_EQ(Utf8ToUtf16(text), ReferenceUtf8ToUtf16(text));
    }
  }
}

// Packing saturates signed values, so 0x0180 becomes 0xFF but 0xFFFF becomes 0 and would pass for
// ASCII. The block code must therefore test the units and not the packed bytes, which the last
// tails before the surrogates check.
TEST(Utf8BlocksTest, AsciiRunsBeforeOtherUnitsEncodeAsOneUnitAtATime) {
  // 0x80 and 0x100 differ from ASCII in the low and in the high byte only.
  const std::vector<std::u16string> tails{u"\u0080",
                                          u"\u00FF",
                                          u"\u0100",
                                          u"\u0180",
                                          u"\u07FF",
                                          u"\u0800",
                                          u"\u20AC",
                                          u"\uFFFF",
                                          std::u16string(u"\xD83D\xDE00"),
                                          std::u16string(u"\xD83D"),
                                          std::u16string(u"\xDE00"),
                                          std::u16string(u"\xD83Dz"),
                                          std::u16string(u"\0", 1)};
  for (std::size_t before : kRunLengths) {
    for (const std::u16string& tail : tails) {
      for (std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{17}}) {
        const std::u16string text = WideAsciiRun(before) + tail + WideAsciiRun(after);
        SCOPED_TRACE(testing::Message() << "run " << before << ", tail of " << tail.size() << ", then " << after);
        const std::string expected = ReferenceUtf16ToUtf8(text);
        EXPECT_EQ(Utf16ToUtf8(text), expected);
        // The worst case is counted per unit; a surrogate pair needs four bytes for its two units
        // and so stays within it.
        std::string buffer(text.size() * kMaxUtf8BytesPerUtf16Unit, '#');
        buffer.resize(Utf16ToUtf8(text, buffer.data()));
        EXPECT_EQ(buffer, expected);
      }
    }
  }
}

TEST(Utf8BlocksTest, RoundTripsEveryRunLengthThroughTheUtf8CodePage) {
  // Must come before the first AnsiToUtf16 call. A failed EXPECT doesn't leave the test, so the
  // closing override still runs.
  OverrideAnsiCodePage("UTF-8");
  for (std::size_t run : kRunLengths) {
    const std::string text = AsciiRun(run) + "\xE2\x82\xAC" + AsciiRun(run) + "\xF0\x9F\x98\x80" + AsciiRun(run);
    SCOPED_TRACE(testing::Message() << "runs of " << run);
    const std::u16string wide = AnsiToUtf16(text);
    EXPECT_EQ(wide, ReferenceUtf8ToUtf16(text));
    // Exact equality holds because the text has only valid sequences; an invalid byte would come
    // back as EF BF BD.
    EXPECT_EQ(Utf16ToAnsi(wide), text);
  }
  OverrideAnsiCodePage("");
}

}  // namespace
}  // namespace korrin::platform
