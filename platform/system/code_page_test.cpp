/*
 * Checks the conversions between 8-bit text and UTF-16: first the UTF-8 functions, which ignore
 * the locale, then those that follow the ANSI code page. That code page is shared by the whole
 * process, so the tests of the second kind set it through OverrideAnsiCodePage before they
 * convert, and their fixture resets it afterwards. Non-ASCII input is spelled as escapes, which
 * keeps the expected bytes independent of the source file's encoding.
 */
#include "platform/system/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace korrin::platform {
namespace {

// --- UTF-8, independent of the locale ---

TEST(Utf8Test, RoundTripsAsciiAndTheBasicPlane) {
  const std::string text = "Harry Potter \xC3\xA9\xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC";  // é € 日本
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"Harry Potter \u00E9\u20AC \u65E5\u672C");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Utf8Test, RoundTripsSurrogatePairs) {
  const std::string text = "a\xF0\x9F\x98\x80z\xF4\x8F\xBF\xBF";  // U+1F600, U+10FFFF
  const std::u16string wide = Utf8ToUtf16(text);
  // Ten bytes become six units, since each four-byte sequence gives a pair. U+1F600 less 0x10000
  // is 0xF600: its top ten bits, 0x3D, make D83D and its low ten, 0x200, make DE00.
  ASSERT_EQ(wide.size(), 6u);
  EXPECT_EQ(wide, std::u16string(u"a\xD83D\xDE00z\xDBFF\xDFFF"));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

// After a bad byte, decoding resumes at the very next one, so a broken sequence gives as many
// U+FFFD as it has bytes and the character after it survives.
TEST(Utf8Test, GivesOneReplacementPerByteThatDoesNotDecode) {
  EXPECT_EQ(Utf8ToUtf16("a\x80z"), u"a\uFFFDz");                            // lone continuation byte
  EXPECT_EQ(Utf8ToUtf16("a\xFFz"), u"a\uFFFDz");                            // never a lead byte
  // Decoded loosely, these two bytes would give 0x2F, a slash that has a one-byte form.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");                      // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");            // an encoded surrogate
  // The bits add up to 0x110000, one past the last code point.
  EXPECT_EQ(Utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");  // beyond U+10FFFF
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82z"), u"\uFFFD\uFFFDz");                    // cut short before a character
  EXPECT_EQ(Utf8ToUtf16("z\xE2\x82"), u"z\uFFFD\uFFFD");                    // cut short at the end
  // The explicit length keeps the leading NUL, which a plain literal would take as its end; NUL
  // converts like other characters.
  EXPECT_EQ(Utf8ToUtf16(std::string_view("\0a", 2)), std::u16string(u"\0a", 2));
}

TEST(Utf8Test, WritesALoneSurrogateAsAReplacement) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\xD83Dz")), "a\xEF\xBF\xBDz");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\xDE00")), "a\xEF\xBF\xBD");
  // Halves in the wrong order are not a pair, so each gets its own EF BF BD, the UTF-8 of U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"\xDE00\xD83D")), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8Test, EmptyStaysEmpty) {
  EXPECT_EQ(Utf8ToUtf16(""), u"");
  EXPECT_EQ(Utf16ToUtf8(u""), "");
}

// --- the locale's code page ---

TEST(CodePageOfLocaleTest, ReadsTheCharsetOfTheLocaleName) {
  EXPECT_EQ(CodePageOfLocale("C"), "UTF-8");
  EXPECT_EQ(CodePageOfLocale("POSIX"), "UTF-8");
  EXPECT_EQ(CodePageOfLocale(""), "UTF-8");
  EXPECT_EQ(CodePageOfLocale("en_US"), "UTF-8");  // no charset named
  EXPECT_EQ(CodePageOfLocale("C.UTF-8"), "UTF-8");
  EXPECT_EQ(CodePageOfLocale("en_US.utf8"), "UTF-8");
  // The formal name of ASCII counts as plain ASCII too, and UTF-8 contains ASCII unchanged.
  EXPECT_EQ(CodePageOfLocale("en_US.ANSI_X3.4-1968"), "UTF-8");
  EXPECT_EQ(CodePageOfLocale("en_US.US-ASCII"), "UTF-8");
  EXPECT_EQ(CodePageOfLocale("de_DE.ISO-8859-1"), "ISO-8859-1");
  EXPECT_EQ(CodePageOfLocale("de_DE.iso88591"), "ISO-8859-1");
  // The modifier after "@" is no part of the charset, and the missing hyphen after "ISO" is put
  // in.
  EXPECT_EQ(CodePageOfLocale("de_DE.ISO8859-15@euro"), "ISO-8859-15");
  EXPECT_EQ(CodePageOfLocale("ja_JP.eucJP"), "EUC-JP");
  EXPECT_EQ(CodePageOfLocale("ru_RU.koi8r"), "KOI8-R");
  EXPECT_EQ(CodePageOfLocale("sr_RS.UTF-8@latin"), "UTF-8");
  EXPECT_EQ(CodePageOfLocale("zh_CN.gb18030"), "GB18030");
}

// The empty name makes the code page follow the environment again, so no test's choice leaks into
// the next, even when an assertion ends the test early.
class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { OverrideAnsiCodePage(""); }
};

TEST_F(CodePageTest, FollowsLcAllThenLcCtypeThenLang) {
  const auto restore = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // Copies, because a later setenv may invalidate what getenv returned; `present` tells an unset
  // variable from one set to empty.
  std::string saved[3];
  bool present[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = getenv(names[i]);
    present[i] = value != nullptr;
    if (value) saved[i] = value;
  }
  setenv("LC_ALL", "", 1);
  setenv("LC_CTYPE", "fr_FR.ISO-8859-15", 1);
  setenv("LANG", "de_DE.ISO-8859-1", 1);
  // The environment is read afresh on this call, so it has to follow each change of the variables.
  OverrideAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "ISO-8859-15");  // an empty LC_ALL counts as unset
  setenv("LC_ALL", "C", 1);
  OverrideAnsiCodePage("");
  // LC_ALL wins although both lower variables name other charsets.
  EXPECT_EQ(AnsiCodePage(), "UTF-8");
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  OverrideAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "ISO-8859-1");
  setenv("LANG", "xx_XX.NO-SUCH-CHARSET", 1);
  OverrideAnsiCodePage("");
  EXPECT_EQ(AnsiCodePage(), "UTF-8");  // iconv does not know it
  // Runs before TearDown, which then reads the original variables. The checks above are EXPECTs,
  // so a failed one cannot skip this.
  for (int i = 0; i < 3; ++i) restore(names[i], present[i] ? saved[i].c_str() : nullptr);
}

TEST_F(CodePageTest, Utf8CodePageUsesTheUtf8Conversions) {
  OverrideAnsiCodePage("utf8");
  EXPECT_EQ(AnsiCodePage(), "UTF-8");
  EXPECT_EQ(AnsiToUtf16("caf\xC3\xA9 \xF0\x9F\x98\x80"), std::u16string(u"caf\u00E9 \xD83D\xDE00"));
  EXPECT_EQ(Utf16ToAnsi(u"caf\u00E9"), "caf\xC3\xA9");
  EXPECT_EQ(AnsiToUtf16("\xFF"), u"\uFFFD");
}

// The longer starting text would show through if the call appended or overwrote only the front;
// empty input must clear the string as well.
TEST_F(CodePageTest, AssignReplacesTheWholeStringInEitherCodePage) {
  std::u16string out = u"an earlier, longer text";
  OverrideAnsiCodePage("utf8");
  AssignAnsiAsUtf16("caf\xC3\xA9 \xFF", out);
  EXPECT_EQ(out, u"caf\u00E9 \uFFFD");
  AssignAnsiAsUtf16("", out);
  EXPECT_EQ(out, u"");
  OverrideAnsiCodePage("ISO-8859-1");
  out = u"an earlier, longer text";
  AssignAnsiAsUtf16("caf\xE9", out);
  EXPECT_EQ(out, u"caf\u00E9");
}

TEST_F(CodePageTest, IsoLatin1ConvertsBothWays) {
  OverrideAnsiCodePage("ISO-8859-1");
  EXPECT_EQ(AnsiCodePage(), "ISO-8859-1");
  EXPECT_EQ(AnsiToUtf16("caf\xE9"), u"caf\u00E9");
  EXPECT_EQ(Utf16ToAnsi(u"caf\u00E9"), "caf\xE9");
  EXPECT_EQ(AnsiToUtf16(""), u"");
  EXPECT_EQ(Utf16ToAnsi(u""), "");
  // Every byte is a character of Latin-1.
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::u16string wide = AnsiToUtf16(all);
  ASSERT_EQ(wide.size(), 255u);
  // Latin-1 maps each byte to the code point of the same value. The text starts at byte 1, so byte
  // 0xE9 (233) sits at index 232.
  for (int c = 1; c < 256; ++c) EXPECT_EQ(wide[c - 1], static_cast<char16_t>(c));
  EXPECT_EQ(Utf16ToAnsi(wide), all);
}

TEST_F(CodePageTest, CharactersTheCodePageLacksBecomeQuestionMarks) {
  OverrideAnsiCodePage("ISO-8859-1");
  EXPECT_EQ(Utf16ToAnsi(u"5 \u20AC"), "5 ?");
  EXPECT_EQ(Utf16ToAnsi(u"\u65E5\u672C\u00E9"), "??\xE9");
  // A character outside the basic plane is one "?", as is a lone surrogate.
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a\xD83D\xDE00z")), "a?z");
  // The unit after a lone high surrogate must not be swallowed with it: "z" stays.
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a\xD83Dz")), "a?z");
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a\xD83D")), "a?");
}

TEST_F(CodePageTest, BytesThatDoNotDecodeBecomeReplacements) {
  OverrideAnsiCodePage("ISO-8859-7");  // Greek: 0xAE, 0xD2 and 0xFF are unassigned
  EXPECT_EQ(AnsiCodePage(), "ISO-8859-7");
  EXPECT_EQ(AnsiToUtf16("a\xE1\xFFz"), u"a\u03B1\uFFFDz");
  OverrideAnsiCodePage("EUC-JP");
  EXPECT_EQ(AnsiToUtf16("\xC6\xFC\xCB\xDC"), u"\u65E5\u672C");
  EXPECT_EQ(Utf16ToAnsi(u"\u65E5\u672C"), "\xC6\xFC\xCB\xDC");
  // 0xC6 opens a two-byte character whose second byte never comes.
  EXPECT_EQ(AnsiToUtf16("a\xC6"), u"a\uFFFD");  // cut short at the end
}

TEST_F(CodePageTest, LongTextGrowsTheBuffers) {
  OverrideAnsiCodePage("EUC-JP");
  std::u16string wide;
  for (int i = 0; i < 5000; ++i) wide += u"\u65E5x\u20AC";  // 日, x, € (missing)
  const std::string narrow = Utf16ToAnsi(wide);
  // Each round gives two bytes for U+65E5, one for "x" and one "?", so 15000 units become 20000
  // bytes and a buffer of one byte per unit would not do.
  EXPECT_EQ(narrow.size(), 5000u * 4);
  const std::u16string back = AnsiToUtf16(narrow);
  ASSERT_EQ(back.size(), 15000u);
  EXPECT_EQ(back.substr(0, 3), u"\u65E5x?");
}

// The code page is set before the threads start and stays put while they run. Each thread counts
// in its own element, so the counters need no lock, and they are checked after the joins.
TEST_F(CodePageTest, ConvertsOnManyThreadsAtOnce) {
  OverrideAnsiCodePage("ISO-8859-1");
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 2000; ++i) {
        const std::string narrow = "row " + std::to_string(i) + " caf\xE9";
        if (Utf16ToAnsi(AnsiToUtf16(narrow)) != narrow) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

TEST_F(CodePageTest, AnOverrideIsNormalisedAndAnUnknownOneIsUtf8) {
  OverrideAnsiCodePage("iso8859-1");
  EXPECT_EQ(AnsiCodePage(), "ISO-8859-1");
  // Bound as a reference, not a copy, so the last check reads the earlier name's own string after
  // the override has changed.
  const std::string& name = AnsiCodePage();
  OverrideAnsiCodePage("no such code page");
  EXPECT_EQ(AnsiCodePage(), "UTF-8");
  EXPECT_EQ(name, "ISO-8859-1");  // the reference stays valid
}

}  // namespace
}  // namespace korrin::platform
