/*
 * Compares the displayed text of an element with the text expected in a table of cases, and checks
 * separately that the head of a page is left out. Each case parses its own page and reads the
 * first element with the given tag.
 */
#include <string>

#include "platform/html/html_test_page.h"
#include "platform/system/code_page.h"

namespace korrin::platform::testing {
namespace {

struct TextCase {
  // Used as the test's name suffix, so the same limits apply as for any GoogleTest parameter name:
  // unique, with letters, digits and underscores only.
  const char* name;
  const char* page;     // UTF-8
  const char16_t* tag;  // the first element of this tag is read
  const char* inner_text;
};

// Several cases turn on separators that wait. In "US <script>...</script>$5" the space after "US"
// stays pending across the skipped script and is written before "$5". In RowsOfATableAreLines the
// cell with "b" leaves a tab and its row a line break; the break wins, giving "a\tb\r\nc". Inline
// elements add nothing of their own, so "or" and "best" run together.
const TextCase kTextCases[] = {
    {"CharacterReferencesAreDecoded", "<table><tr><td>Caf&eacute; &amp; Bar&nbsp;&#36;5 &lt;new&gt;</td></tr></table>",
     u"td", "Café & Bar\u00A0$5 <new>"},
    {"WhiteSpaceCollapsesAndIsTrimmed", "<table><tr><td>\r\n   Old \t\n  lamp   </td></tr></table>", u"td", "Old lamp"},
    {"LineBreakForBr", "<table><tr><td>2d 4h<br>Ends soon</td></tr></table>", u"td", "2d 4h\r\nEnds soon"},
    {"TwoBrsGiveTwoLineBreaks", "<div>a<br><br>b</div>", u"div", "a\r\n\r\nb"},
    {"BrAtEitherEndLeavesNoWhiteSpace", "<div><br> a <br></div>", u"div", "a"},
    {"ScriptsAndStylesAreNotShown",
     "<table><tr><td>US <script>document.write('x');</script>$5<style>td{color:red}</style></td></tr></table>", u"td",
     "US $5"},
    {"InlineElementsJoinTheirText", "<div><b>US $1.00</b> <i>or</i>best<span> offer</span></div>", u"div",
     "US $1.00 orbest offer"},
    {"BlocksStartNewLines", "<div>top<p>one</p><p>two</p><ul><li>a</li><li>b</li></ul>end</div>", u"div",
     "top\r\none\r\ntwo\r\na\r\nb\r\nend"},
    {"CellsOfARowAreSeparatedByTabs", "<table><tr> <td>a</td> <td> b </td><th>c</th></tr></table>", u"tr", "a\tb\tc"},
    {"RowsOfATableAreLines", "<div><table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table></div>", u"div",
     "a\tb\r\nc"},
    {"PreformattedTextKeepsItsSpaces", "<div><pre>a  b\nc</pre></div>", u"div", "a  b\r\nc"},
    {"OptionText", "<select name=region><option value=1>\n  North   East </option></select>", u"option", "North East"},
    {"CommentsAreNotShown", "<div>a<!-- hidden -->b</div>", u"div", "ab"},
    {"EmptyCell", "<table><tr><td>  </td></tr></table>", u"td", ""},
};

class InnerTextTest : public HtmlTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(InnerTextTest, GivesTheDisplayedText) {
  const ParsedPage page = ParsePage(Utf8ToUtf16(GetParam().page));
  ASSERT_TRUE(page.document);
  const auto elements = ElementsByTagName(page.document.Get(), GetParam().tag);
  // Without an element to read, the index below would be out of range, so the test ends here.
  ASSERT_FALSE(elements.empty());
  EXPECT_EQ(InnerText(elements[0].Get()), GetParam().inner_text);
}

INSTANTIATE_TEST_SUITE_P(Cases, InnerTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

using HtmlDocumentTextTest = HtmlTest;

TEST_F(HtmlDocumentTextTest, HeadOfThePageIsNotShown) {
  const ParsedPage page = ParsePage(u"<html><head><title>T</title></head><body>B</body></html>");
  ASSERT_TRUE(page.document);
  // Reading from the html element puts the head inside the walk, so the title is left out by the
  // hidden tags and not by the choice of element. at() throws on an empty list, where an index
  // would read out of range.
  EXPECT_EQ(InnerText(ElementsByTagName(page.document.Get(), u"html").at(0).Get()), "B");
}

}  // namespace
}  // namespace korrin::platform::testing
