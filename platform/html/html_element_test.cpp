/*
 * Tests the element calls on pages parsed from literal markup. The fixture holds the parsed page
 * in a member: Parse fills it, First looks elements up in it, and TearDown lets it go, so a test
 * has to call Parse before anything else. The cases cover children, parents, attribute types, tag
 * names and very deep nesting.
 */
#include <string>

#include "platform/html/html_test_page.h"
#include "platform/system/code_page.h"

namespace korrin::platform::testing {
namespace {

class HtmlElementTest : public HtmlTest {
 protected:
  // A failed ASSERT returns from this function only, so the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void Parse(const char* utf8) {
    page_ = ParsePage(Utf8ToUtf16(utf8));
    ASSERT_TRUE(page_.document);
  }
  // A tag that is not on the page gives a null pointer, not a failure.
  ComPtr<IHTMLElement> First(const char16_t* tag) {
    const auto elements = ElementsByTagName(page_.document.Get(), tag);
    return elements.empty() ? ComPtr<IHTMLElement>() : elements[0];
  }
  // The page is dropped before the base class cleans up, so page_ no longer holds any object by
  // then.
  void TearDown() override {
    page_ = ParsedPage();
    HtmlTest::TearDown();
  }

  ParsedPage page_;
};

TEST_F(HtmlElementTest, ChildrenOfARowAreItsCellsOnly) {
  // White space and a comment stand between the cells. Those nodes must not count as children,
  // which leaves three.
  ASSERT_NO_FATAL_FAILURE(Parse("<table><tr>\n  <td>a</td> <!-- c -->\n <TD><b>b</b></TD>\t<th>c</th>\n</tr></table>"));
  const auto cells = Children(First(u"tr").Get());
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(TagName(cells[0].Get()), "TD");
  EXPECT_EQ(InnerText(cells[1].Get()), "b");
  EXPECT_EQ(TagName(cells[2].Get()), "TH");
}

TEST_F(HtmlElementTest, ChildrenAreDirectChildrenOnly) {
  ASSERT_NO_FATAL_FAILURE(Parse("<div><p>a<b>b</b></p>text<span>c</span></div>"));
  const auto children = Children(First(u"div").Get());
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(TagName(children[0].Get()), "P");
  EXPECT_EQ(TagName(children[1].Get()), "SPAN");
  // The only child of <b> is text, so the list is empty.
  EXPECT_TRUE(Children(First(u"b").Get()).empty());
}

TEST_F(HtmlElementTest, OptionsParentIsItsSelectWithItsName) {
  ASSERT_NO_FATAL_FAILURE(
      Parse("<form><select name=category0><option value=1>A</option></select>"
            "<select NAME=\"located_in\"><optgroup label=g><option value=2>B</option></optgroup></select></form>"));
  const auto options = ElementsByTagName(page_.document.Get(), u"option");
  ASSERT_EQ(options.size(), 2u);
  ComPtr<IHTMLElement> select;
  ASSERT_EQ(options[0]->get_parentElement(select.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(select);
  EXPECT_EQ(TagName(select.Get()), "SELECT");
  VARIANT name;
  ASSERT_EQ(select->getAttribute(u"name", 2, &name), S_OK);
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_EQ(Utf16ToUtf8(name.bstrVal), "category0");
  // An option in a group has the group as its parent, as in a browser.
  ComPtr<IHTMLElement> group;
  ASSERT_EQ(options[1]->get_parentElement(group.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(group);
  EXPECT_EQ(TagName(group.Get()), "OPTGROUP");
}

TEST_F(HtmlElementTest, RootElementHasNoParent) {
  // The markup has no html tag; the parser supplies the element, as HTML parsing requires.
  ASSERT_NO_FATAL_FAILURE(Parse("<p>x</p>"));
  ComPtr<IHTMLElement> parent;
  ASSERT_EQ(First(u"html")->get_parentElement(parent.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(parent);
}

struct AttributeCase {
  const char16_t* name;
  VARENUM type;
  const char* text;  // for VT_BSTR
  bool flag;         // for VT_BOOL
};

TEST_F(HtmlElementTest, AttributesReadAsTextNullOrBoolean) {
  ASSERT_NO_FATAL_FAILURE(
      Parse("<select><option value=\"a&amp;b\" selected>x</option>"
            "<option value=\"\" Title='Big \"one\"'>y</option></select>"));
  const auto options = ElementsByTagName(page_.document.Get(), u"option");
  ASSERT_EQ(options.size(), 2u);
  // The reference in the value is decoded, "VALUE" finds the same attribute as "value", and the
  // bare "selected" counts as true. Of the two missing names, the boolean one gives false and the
  // other VT_NULL.
  const AttributeCase first[] = {
      {u"value", VT_BSTR, "a&b", false}, {u"VALUE", VT_BSTR, "a&b", false}, {u"selected", VT_BOOL, "", true},
      {u"disabled", VT_BOOL, "", false}, {u"name", VT_NULL, "", false},
  };
  // An attribute that is present but empty must read as empty text, which keeps it distinct from a
  // missing one.
  const AttributeCase second[] = {
      {u"value", VT_BSTR, "", false},
      {u"title", VT_BSTR, "Big \"one\"", false},
      {u"selected", VT_BOOL, "", false},
  };
  // An ASSERT that fails here leaves only the lambda, so the second option is still checked after
  // a failure in the first.
  auto check = [](IHTMLElement* option, const auto& cases) {
    for (const AttributeCase& c : cases) {
      SCOPED_TRACE(Utf16ToUtf8(c.name));
      VARIANT value;
      ASSERT_EQ(option->getAttribute(c.name, 2, &value), S_OK);
      ASSERT_EQ(value.vt, c.type);
      if (c.type == VT_BSTR) {
        EXPECT_EQ(Utf16ToUtf8(value.bstrVal), c.text);
      } else if (c.type == VT_BOOL) {
        EXPECT_EQ(value.boolVal, c.flag);
      }
    }
  };
  check(options[0].Get(), first);
  check(options[1].Get(), second);
}

TEST_F(HtmlElementTest, TagNameIsUpperCase) {
  ASSERT_NO_FATAL_FAILURE(Parse("<table><tr><td>x</td></tr></table><custom-tag>y</custom-tag>"));
  EXPECT_EQ(TagName(First(u"td").Get()), "TD");
  // The markup has no tbody; the parser puts one between the table and its row.
  EXPECT_EQ(TagName(First(u"tbody").Get()), "TBODY");
  // A tag myhtml does not know has no entry in the table of known names, so this covers the path
  // that upper-cases the name on each call.
  const auto custom = First(u"CUSTOM-TAG");
  ASSERT_TRUE(custom);
  EXPECT_EQ(TagName(custom.Get()), "CUSTOM-TAG");
}

TEST_F(HtmlElementTest, DeeplyNestedMarkupIsWalkedWithoutRecursion) {
  std::string page;
  // The spans are never closed, so each one nests in the one before it, and a walk that called
  // itself for each level would need 20000 nested calls.
  for (int i = 0; i < 20000; ++i) page += "<span>";
  page += "deep";
  ASSERT_NO_FATAL_FAILURE(Parse(page.c_str()));
  const auto body = First(u"body");
  EXPECT_EQ(InnerText(body.Get()), "deep");
  // Each span gives 6 characters for its start tag and 7 for the end tag that the source lacks,
  // and "deep" adds 4: 260004 in all. The 0u makes the sum unsigned like size().
  EXPECT_EQ(InnerHtml(body.Get()).size(), 20000 * (6 + 7) + 4 + 0u);
}

}  // namespace
}  // namespace korrin::platform::testing
