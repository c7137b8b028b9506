/*
 * Compares the markup written back for an element with the text expected in a table of cases. Each
 * case parses its page, takes the first element with the given tag and reads its inner HTML, so
 * that element's own tags are not part of the expected text. A new rule can be covered by adding a
 * row.
 */
#include <string>

#include "platform/html/html_test_page.h"
#include "platform/system/code_page.h"

namespace korrin::platform::testing {
namespace {

struct MarkupCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores, as GoogleTest demands.
  const char* name;
  const char* page;     // UTF-8
  const char16_t* tag;  // the first element of this tag is read
  const char* inner_html;
};

// Expected text differs from the source where parsing or writing changes it: tag names turn to
// upper case, attribute names to lower case, and values gain double quotes, so a bare checked
// becomes checked="". References are decoded by the parser; an ampersand then stays bare in an
// attribute value but becomes a reference again in text.
const MarkupCase kMarkupCases[] = {
    {"ResultRowInLowerCase",
     "<table><tr><td><b>US $5.00</b></td>"
     "<td><a href=\"http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=123&category=45\">Old lamp</a><br>Free "
     "postage</td></tr>"
     "</table>",
     u"TR",
     "<TD><B>US $5.00</B></TD>"
     "<TD><A href=\"http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=123&category=45\">Old lamp</A><BR>Free "
     "postage</TD>"},
    {"UpperCaseSourceStaysUpperCase", "<TABLE><TR><TD ALIGN=right><B>7</B></TD></TR></TABLE>", u"TR",
     "<TD align=\"right\"><B>7</B></TD>"},
    {"AmpersandReferenceInALinkIsWrittenAsTheCharacter",
     "<div><a href=\"x.dll?a=1&amp;item=9&amp;category=3\">t</a></div>", u"div",
     "<A href=\"x.dll?a=1&item=9&category=3\">t</A>"},
    {"QuoteInsideAValueBecomesAReference", "<div><a title='say \"hi\"' href=x>t</a></div>", u"div",
     "<A title=\"say &quot;hi&quot;\" href=\"x\">t</A>"},
    {"VoidElementsHaveNoEndTag", "<div>a<br>b<img src=p.gif><hr><input type=checkbox checked></div>", u"div",
     "a<BR>b<IMG src=\"p.gif\"><HR><INPUT type=\"checkbox\" checked=\"\">"},
    {"TextIsEscapedAgain", "<div>a &amp; b &lt; c &gt; d&nbsp;e</div>", u"div", "a &amp; b &lt; c &gt; d&nbsp;e"},
    // Long enough that the search for references goes a block at a time: a
    // reference at either end of a block, one just past it, a two-byte
    // character that is not a no-break space, and one split by a block end.
    {"LongTextIsEscapedAcrossBlocks",
     "<div>&amp;bcdefghijklmn&lt;pqrstuvwxyz012345&gt;7 caf\xC3\xA9 \xC2\xA2 and 0123456789abcd\xC2\xA0tail</div>",
     u"div", "&amp;bcdefghijklmn&lt;pqrstuvwxyz012345&gt;7 caf\xC3\xA9 \xC2\xA2 and 0123456789abcd&nbsp;tail"},
    {"ScriptTextStaysAsWritten", "<div><script>if (a < b && c) f();</script></div>", u"div",
     "<SCRIPT>if (a < b && c) f();</SCRIPT>"},
    {"CommentsAreKept", "<div>a<!-- note -->b</div>", u"div", "a<!-- note -->b"},
    {"NonAsciiTextSurvives", "<div title=\"naïve 😀\">Café – 5 € 😀</div>", u"body",
     "<DIV title=\"naïve 😀\">Café – 5 € 😀</DIV>"},
    {"EmptyElement", "<table><tr></tr></table>", u"tr", ""},
};

class InnerHtmlTest : public HtmlTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(InnerHtmlTest, SerialisesTheChildren) {
  // A local page is released when the body ends, before the fixture's TearDown runs, so this class
  // needs no TearDown of its own.
  const ParsedPage page = ParsePage(Utf8ToUtf16(GetParam().page));
  ASSERT_TRUE(page.document);
  const auto elements = ElementsByTagName(page.document.Get(), GetParam().tag);
  // Stops the test here, as elements[0] below would read past an empty list.
  ASSERT_FALSE(elements.empty());
  EXPECT_EQ(InnerHtml(elements[0].Get()), GetParam().inner_html);
}

INSTANTIATE_TEST_SUITE_P(Cases, InnerHtmlTest, ::testing::ValuesIn(kMarkupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korrin::platform::testing
