/*
 * Checks what XPath patterns select, how node lists answer an index, and how nodes report parents,
 * names and interfaces. Tests load a small tree, run selectSingleNode or selectNodes on a context
 * node and compare the texts found. Three outcomes are kept apart: a match, no match, which is no
 * failure, and a pattern that cannot be used, which gives E_INVALIDARG and no object.
 */
#include <string>
#include <vector>

#include "platform/xml/xml_test_support.h"

namespace korrin::platform::xml::testing {
namespace {

// Three product elements are direct children of results, with the ids 17, 42 and 9. A fourth lies
// under other and must not be found by a relative path such as product/id; its id text nested
// would show up at once if the search went too deep. The ids are not in numeric order, so a sorted
// result would be noticed too.
constexpr char kResults[] =
    "<results>"
    "<product><id>17</id><status>new</status></product>"
    "<other><product><id>nested</id></product></other>"
    "<product><id>42</id><status>closed</status></product>"
    "<total>37</total>"
    "<product><id>9</id><status>not interesting</status></product>"
    "</results>";

using SelectionTest = XmlDomTest;

TEST_F(SelectionTest, SelectNodesGivesRelativeMatchesInDocumentOrder) {
  HostDocument host;
  auto results = LoadRoot(host, kResults);
  ComPtr<IXMLDOMNodeList> ids;
  ASSERT_EQ(results->selectNodes(u"product/id", ids.ReleaseAndGetAddressOf()), S_OK);
  LONG length = 0;
  ASSERT_EQ(ids->get_length(&length), S_OK);
  ASSERT_EQ(length, 3);
  const std::vector<std::u16string> expected{u"17", u"42", u"9"};
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> id;
    ASSERT_EQ(ids->get_item(i, id.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(TypedValue(id.Get()), expected[static_cast<std::size_t>(i)]);
  }
  ComPtr<IXMLDOMNode> past_end;
  // The list has indices 0 to 2, so its length, 3, is the first index past the end. That is a
  // plain miss with S_FALSE, whereas a negative index is a wrong argument.
  EXPECT_EQ(ids->get_item(length, past_end.ReleaseAndGetAddressOf()), S_FALSE);
  EXPECT_FALSE(past_end);
  EXPECT_EQ(ids->get_item(-1, past_end.ReleaseAndGetAddressOf()), E_INVALIDARG);
}

// Collects the text of the matches in list order. The checks are recorded but do not end the
// function, because gtest's ASSERT macros need a function that returns void.
std::vector<std::u16string> TextsOfSelection(IXMLDOMNode* context, const std::u16string& pattern) {
  std::vector<std::u16string> texts;
  ComPtr<IXMLDOMNodeList> list;
  EXPECT_EQ(context->selectNodes(pattern, list.ReleaseAndGetAddressOf()), S_OK);
  LONG length = 0;
  EXPECT_EQ(list->get_length(&length), S_OK);
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> node;
    EXPECT_EQ(list->get_item(i, node.ReleaseAndGetAddressOf()), S_OK);
    texts.push_back(TypedValue(node.Get()));
  }
  return texts;
}

// The tree holds traps for a shortcut: a processing instruction named b between the b elements, an
// a without children, a b directly under the root, and an a inside another a. The path a/b must
// give 1, 2 and 3 but not deep, which needs a/a/b, and not top, which needs b alone.
TEST_F(SelectionTest, PlainChildPathsSelectLikeTheirFullXPathForms) {
  // Plain child paths take a shorter road than general XPath; both must agree.
  HostDocument host;
  auto root =
      LoadRoot(host, "<r><a><b>1</b><?b pi?><c/><b>2</b></a><b>top</b><a/><a><b>3</b><a><b>deep</b></a></a></r>");
  const std::vector<std::u16string> expected{u"1", u"2", u"3"};
  EXPECT_EQ(TextsOfSelection(root.Get(), u"a/b"), expected);
  EXPECT_EQ(TextsOfSelection(root.Get(), u"child::a/child::b"), expected);
  EXPECT_EQ(TextsOfSelection(root.Get(), u"b"), std::vector<std::u16string>{u"top"});
  EXPECT_EQ(TextsOfSelection(root.Get(), u"a/a/b"), std::vector<std::u16string>{u"deep"});
  EXPECT_EQ(TypedValue(SelectOne(root.Get(), u"a/b").Get()), u"1");
  EXPECT_EQ(TypedValue(SelectOne(root.Get(), u"./a/b").Get()), u"1");
}

// No match is still a success with a real list, so a caller can loop over it without a special
// case; index 0 is then already past the end.
TEST_F(SelectionTest, SelectNodesWithoutMatchesGivesAnEmptyList) {
  HostDocument host;
  auto results = LoadRoot(host, "<results/>");
  ComPtr<IXMLDOMNodeList> list;
  ASSERT_EQ(results->selectNodes(u"product/status", list.ReleaseAndGetAddressOf()), S_OK);
  // Starts at -1 so that the 0 checked below must come from the call.
  LONG length = -1;
  ASSERT_EQ(list->get_length(&length), S_OK);
  EXPECT_EQ(length, 0);
  ComPtr<IXMLDOMNode> first;
  EXPECT_EQ(list->get_item(0, first.ReleaseAndGetAddressOf()), S_FALSE);
}

// A null expected_text means that no node may be returned, whether the pattern matched nothing or
// was refused.
struct SingleSelectionCase {
  const char16_t* pattern;
  HRESULT expected_result;
  const char16_t* expected_text;  // of the selected node, when one is found
};

class SingleSelectionTest : public XmlDomTest, public ::testing::WithParamInterface<SingleSelectionCase> {};

TEST_P(SingleSelectionTest, SelectsTheFirstMatchOrNone) {
  HostDocument host;
  auto results = LoadRoot(host, kResults);
  ComPtr<IXMLDOMNode> found;
  EXPECT_EQ(results->selectSingleNode(GetParam().pattern, found.ReleaseAndGetAddressOf()), GetParam().expected_result);
  if (GetParam().expected_text) {
    ASSERT_TRUE(found);
    EXPECT_EQ(TypedValue(found.Get()), GetParam().expected_text);
  } else {
    EXPECT_FALSE(found);
  }
}

// The position in product[2] counts matching children from 1, so it gives id 42, and the id test
// picks the third product. The pattern id alone finds nothing because the ids sit one level
// deeper. An empty pattern, an unclosed bracket and an expression that yields a number instead of
// nodes are all invalid.
INSTANTIATE_TEST_SUITE_P(Patterns, SingleSelectionTest,
                         ::testing::Values(SingleSelectionCase{u"total", S_OK, u"37"},
                                           SingleSelectionCase{u"product/id", S_OK, u"17"},
                                           SingleSelectionCase{u"product/status", S_OK, u"new"},
                                           SingleSelectionCase{u"product[2]/id", S_OK, u"42"},
                                           SingleSelectionCase{u"product[id='9']/status", S_OK, u"not interesting"},
                                           SingleSelectionCase{u"missing", S_FALSE, nullptr},
                                           SingleSelectionCase{u"id", S_FALSE, nullptr},
                                           SingleSelectionCase{u"", E_INVALIDARG, nullptr},
                                           SingleSelectionCase{u"product[", E_INVALIDARG, nullptr},
                                           SingleSelectionCase{u"count(product)", E_INVALIDARG, nullptr}));

// Unlike a search without matches, a broken pattern yields no list at all.
TEST_F(SelectionTest, BadPatternFailsSelectNodesWithoutAList) {
  HostDocument host;
  auto results = LoadRoot(host, kResults);
  ComPtr<IXMLDOMNodeList> list;
  EXPECT_EQ(results->selectNodes(u"product/[", list.ReleaseAndGetAddressOf()), E_INVALIDARG);
  EXPECT_FALSE(list);
}

TEST_F(SelectionTest, ManyDifferentPatternsStayCorrect) {
  // More patterns than the per-thread cache keeps.
  HostDocument host;
  auto results = LoadRoot(host, kResults);
  // The second round asks for the same 100 patterns again, after the others have had the chance to
  // push them out of the cache.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i <= 100; ++i) {
      const std::string pattern = "product[" + std::to_string(i) + "]/id";
      ComPtr<IXMLDOMNode> found;
      const HRESULT hr =
          results->selectSingleNode(std::u16string(pattern.begin(), pattern.end()), found.ReleaseAndGetAddressOf());
      // Only product[1] to product[3] exist below results; the nested product is a child of other
      // and does not count, so pattern 4 and up must miss.
      EXPECT_EQ(hr, i <= 3 ? S_OK : S_FALSE) << pattern;
    }
  }
}

// Walks up step by step: from id to its product, from the root element to the document, and from
// the document to nothing, which is S_FALSE with an empty pointer. The status read through the
// parent proves that it is the second product and not just one of the same name.
TEST_F(SelectionTest, ParentOfAChildIsItsElementAndOfTheRootTheDocument) {
  HostDocument host;
  auto results = LoadRoot(host, kResults);
  auto id = SelectOne(results.Get(), u"product[2]/id");
  ComPtr<IXMLDOMNode> product;
  ASSERT_EQ(id->get_parentNode(product.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(product.Get()), u"product");
  EXPECT_EQ(TypedValue(SelectOne(product.Get(), u"status").Get()), u"closed");

  ComPtr<IXMLDOMNode> document;
  ASSERT_EQ(results->get_parentNode(document.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(document.Get()), u"#document");
  ComPtr<IXMLDOMDocument> as_document;
  // The parent of the root is a full document object, not merely a node with that name.
  EXPECT_EQ(document.As(&as_document), S_OK);
  ComPtr<IXMLDOMNode> above_document;
  EXPECT_EQ(document->get_parentNode(above_document.ReleaseAndGetAddressOf()), S_FALSE);
  EXPECT_FALSE(above_document);
}

// A text node has the fixed name #text and can be read like an element, but it must refuse the
// element interface, so put_text cannot be called on it.
TEST_F(SelectionTest, NodeNamesAndElementInterface) {
  HostDocument host;
  auto results = LoadRoot(host, "<results><total>5</total></results>");
  auto total = SelectOne(results.Get(), u"total");
  auto text = SelectOne(results.Get(), u"total/text()");
  EXPECT_EQ(NameOf(total.Get()), u"total");
  EXPECT_EQ(NameOf(text.Get()), u"#text");
  EXPECT_EQ(TypedValue(text.Get()), u"5");
  ComPtr<IXMLDOMElement> element;
  EXPECT_EQ(total.As(&element), S_OK);
  EXPECT_EQ(text.As(&element), E_NOINTERFACE) << "a text node is no element";
  EXPECT_FALSE(element);
}

// The document node lies above the root, so the path has to name results first.
TEST_F(SelectionTest, DocumentObjectSelectsFromTheDocument) {
  HostDocument host;
  LoadRoot(host, kResults);
  auto document = host.Document();
  EXPECT_EQ(TypedValue(SelectOne(document.Get(), u"results/total").Get()), u"37");
}

}  // namespace
}  // namespace korrin::platform::xml::testing
