/*
 * Checks reading and replacing the text of elements, and what becomes of objects whose nodes a
 * replacement removes. A test loads a tree, takes node or list objects from it, calls put_text on
 * an element above or beside them, and reads both sides again. A node that an object holds lives
 * on outside the document with its content, while a list entry that no node object holds reports
 * E_FAIL. Positions in a list do not shift when entries are lost.
 */
#include <string>

#include "platform/xml/xml_test_support.h"

namespace korrin::platform::xml::testing {
namespace {

using TextTest = XmlDomTest;

// Text and CDATA count at any depth and are joined in document order without separators; the
// comment and the processing instruction add nothing. The markup characters inside CDATA are plain
// text.
TEST_F(TextTest, TypedValueConcatenatesTextAndCdataOfAllDescendants) {
  HostDocument host;
  auto root = LoadRoot(host, "<a>one<b>two<![CDATA[<three>]]></b><!--not text--><?pi skipped?>four</a>");
  EXPECT_EQ(TypedValue(root.Get()), u"onetwo<three>four");
  std::u16string text;
  ASSERT_EQ(root->get_text(&text), S_OK);
  EXPECT_EQ(text, u"onetwo<three>four");
}

TEST_F(TextTest, TextIsUtf16OfTheDocumentsCharacters) {
  HostDocument host;
  // The literal is split before the e so that it does not become part of the hex escape. The last
  // four bytes are one character that takes two UTF-16 units, so a conversion unit by unit would
  // fail here.
  auto root = LoadRoot(host,
                       "<a><name>Gr\xC3\xB6\xC3\x9F"
                       "e \xE2\x82\xAC &amp; \xF0\x9F\x98\x80</name><empty/></a>");
  EXPECT_EQ(TypedValue(SelectOne(root.Get(), u"name").Get()), u"Größe € & \U0001F600");
  EXPECT_EQ(TypedValue(SelectOne(root.Get(), u"empty").Get()), u"");
}

// The after text is the saved root element without line feeds and without the XML declaration,
// which the test puts in front.
struct PutTextCase {
  const char* before;
  const char16_t* text;
  const char* after;
};

class PutTextTest : public XmlDomTest, public ::testing::WithParamInterface<PutTextCase> {};

TEST_P(PutTextTest, ReplacesTheWholeContent) {
  HostDocument host;
  auto root = LoadRoot(host, GetParam().before);
  ASSERT_EQ(AsElement(root)->put_text(GetParam().text), S_OK);
  EXPECT_EQ(TypedValue(root.Get()), GetParam().text);
  std::string saved;
  for (const char c : host.Serialize())
    if (c != '\n') saved += c;
  EXPECT_EQ(saved, std::string("<?xml version=\"1.0\"?>") + GetParam().after);
}

// Child elements and comments go along with the old text. An empty text must leave an element that
// saves as <a />, like one that never had content, and markup characters in the new text are
// escaped on saving rather than read as tags.
INSTANTIATE_TEST_SUITE_P(Contents, PutTextTest,
                         ::testing::Values(PutTextCase{"<a>old</a>", u"new", "<a>new</a>"},
                                           PutTextCase{"<a/>", u"new", "<a>new</a>"},
                                           PutTextCase{"<a>x<b>y</b><!--c-->z</a>", u"new", "<a>new</a>"},
                                           PutTextCase{"<a>old</a>", u"", "<a />"},
                                           PutTextCase{"<a>x<b>y</b></a>", u"", "<a />"},
                                           PutTextCase{"<a>old</a>", u"not interesting & <more>",
                                                       "<a>not interesting &amp; &lt;more&gt;</a>"}));

// Replacing the text of a removes b, but b is held, so its subtree stays whole: b still reads yz,
// has no parent, and is still the parent of c. Writing through c changes b to ychanged and must
// not reach the document, whose root keeps the text new.
TEST_F(TextTest, ReplacedChildThatAnObjectHoldsLivesOnDetached) {
  HostDocument host;
  auto root = LoadRoot(host, "<a>x<b>y<c>z</c></b></a>");
  auto b = SelectOne(root.Get(), u"b");
  auto c = SelectOne(root.Get(), u"b/c");
  ASSERT_EQ(AsElement(root)->put_text(u"new"), S_OK);
  EXPECT_EQ(TypedValue(root.Get()), u"new");
  EXPECT_EQ(TypedValue(b.Get()), u"yz");
  ComPtr<IXMLDOMNode> parent;
  EXPECT_EQ(b->get_parentNode(parent.ReleaseAndGetAddressOf()), S_FALSE) << "b is no longer in the document";
  ASSERT_EQ(c->get_parentNode(parent.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(parent.Get()), u"b");
  ASSERT_EQ(AsElement(c)->put_text(u"changed"), S_OK);
  EXPECT_EQ(TypedValue(b.Get()), u"ychanged");
  EXPECT_EQ(TypedValue(root.Get()), u"new");
}

// The held text node is set aside and not overwritten in place, so it still reads new after the
// status has become closed.
TEST_F(TextTest, HeldTextNodeKeepsItsOldValue) {
  HostDocument host;
  auto root = LoadRoot(host, "<a><status>new</status></a>");
  auto old_text = SelectOne(root.Get(), u"status/text()");
  auto status = SelectOne(root.Get(), u"status");
  ASSERT_EQ(AsElement(status)->put_text(u"closed"), S_OK);
  EXPECT_EQ(TypedValue(status.Get()), u"closed");
  EXPECT_EQ(TypedValue(old_text.Get()), u"new");
}

// Unlike the tests above, nothing but the list refers to the removed text. Entry 0 therefore
// fails, while entry 1 keeps its index and its text.
TEST_F(TextTest, ListEntriesRemovedByPutTextFailInsteadOfDangling) {
  HostDocument host;
  auto root = LoadRoot(host, "<a><b>one</b><b>two</b></a>");
  ComPtr<IXMLDOMNodeList> texts;
  ASSERT_EQ(root->selectNodes(u"b/text()", texts.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(AsElement(SelectOne(root.Get(), u"b[1]"))->put_text(u""), S_OK);
  ComPtr<IXMLDOMNode> item;
  EXPECT_EQ(texts->get_item(0, item.ReleaseAndGetAddressOf()), E_FAIL);
  ASSERT_EQ(texts->get_item(1, item.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(TypedValue(item.Get()), u"two");
}

// The list holds the status elements, and put_text replaces only what is inside them, so writing
// during the loop does not invalidate later entries. The third status starts out empty, which
// differs from the compared text, so it is closed as well.
TEST_F(TextTest, RewritingEveryListedElementKeepsTheListUsable) {
  HostDocument host;
  auto results = LoadRoot(host,
                          "<results><product><status>new</status></product><product><status>not interesting</status>"
                          "</product><product><status/></product></results>");
  ComPtr<IXMLDOMNodeList> statuses;
  ASSERT_EQ(results->selectNodes(u"product/status", statuses.ReleaseAndGetAddressOf()), S_OK);
  LONG length = 0;
  ASSERT_EQ(statuses->get_length(&length), S_OK);
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> status;
    ASSERT_EQ(statuses->get_item(i, status.ReleaseAndGetAddressOf()), S_OK);
    if (TypedValue(status.Get()) != u"not interesting") {
      ASSERT_EQ(AsElement(status)->put_text(u"closed"), S_OK);
    }
  }
  ComPtr<IXMLDOMNode> third;
  ASSERT_EQ(statuses->get_item(2, third.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(TypedValue(third.Get()), u"closed");
  EXPECT_EQ(TypedValue(SelectOne(results.Get(), u"product[2]/status").Get()), u"not interesting");
}

// The element e has no content of its own, yet it must survive its removal as a whole node.
// Appended again, it is the same object with a as its parent, and the root reads new followed by
// back.
TEST_F(TextTest, ReplacedEmptyChildThatAnObjectHoldsCanBeAppendedAgain) {
  HostDocument host;
  auto root = LoadRoot(host, "<a>x<e/></a>");
  auto e = SelectOne(root.Get(), u"e");
  ASSERT_EQ(AsElement(root)->put_text(u"new"), S_OK);
  ComPtr<IXMLDOMNode> parent;
  EXPECT_EQ(e->get_parentNode(parent.ReleaseAndGetAddressOf()), S_FALSE) << "e is no longer in the document";
  ComPtr<IXMLDOMNode> result;
  ASSERT_EQ(root->appendChild(e.Get(), result.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(result.Get(), e.Get());
  ASSERT_EQ(AsElement(e)->put_text(u"back"), S_OK);
  EXPECT_EQ(TypedValue(root.Get()), u"newback");
  ASSERT_EQ(e->get_parentNode(parent.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(parent.Get()), u"a");
}

// The nine b elements have the indices 0 to 8. Emptying the second g removes 3 and 4 at indices 2
// and 3, and rewriting the fourth removes 6 and 7 at indices 5 and 6.
TEST_F(TextTest, LongChildPathListSkipsFreedEntriesInOrder) {
  HostDocument host;
  auto root = LoadRoot(host,
                       "<r><g><b>1</b><b>2</b></g><g><b>3</b><b>4</b></g><g><b>5</b></g>"
                       "<g><b>6</b><b>7</b></g><g><b>8</b><b>9</b></g></r>");
  ComPtr<IXMLDOMNodeList> bs;
  ASSERT_EQ(root->selectNodes(u"g/b", bs.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(AsElement(SelectOne(root.Get(), u"g[2]"))->put_text(u""), S_OK);
  ASSERT_EQ(AsElement(SelectOne(root.Get(), u"g[4]"))->put_text(u"gone"), S_OK);
  std::u16string seen;
  for (LONG i = 0; i < 9; ++i) {
    ComPtr<IXMLDOMNode> b;
    const HRESULT hr = bs->get_item(i, b.ReleaseAndGetAddressOf());
    // A dash marks a lost entry, so the final string shows both which entries failed and that the
    // others kept their places.
    if (hr == E_FAIL) {
      seen += u"-";
      continue;
    }
    ASSERT_EQ(hr, S_OK) << i;
    seen += TypedValue(b.Get());
  }
  EXPECT_EQ(seen, u"12--5--89");
}

}  // namespace
}  // namespace korrin::platform::xml::testing
