/*
 * Checks that a host document parses and saves text, and that pugixml edits and DOM calls work on
 * one tree. The cases pass text to Parse, directly or through LoadRoot, and then look at the
 * error, the serialized text or the nodes handed out. The fixture's teardown compares the count of
 * live COM objects with the count at the start, so a test must let go of its ComPtr objects before
 * its body ends.
 */
#include "platform/xml/host_document.h"

#include <string>

#include "platform/xml/xml_test_support.h"

namespace korrin::platform::xml::testing {
namespace {

using HostDocumentTest = XmlDomTest;

// Offsets count from 0. In <a><b></a> the name in the closing tag stands at 8, after three
// characters for <a>, three for <b> and two for the opening of the end tag. For the unclosed <a>
// the expected place is 2, its last character.
struct ParseErrorCase {
  const char* text;
  const char* description;
  std::size_t offset;
};

class HostDocumentParseErrorTest : public XmlDomTest, public ::testing::WithParamInterface<ParseErrorCase> {};

TEST_P(HostDocumentParseErrorTest, ReasonNamesTheFaultAndItsOffset) {
  HostDocument host;
  std::string error;
  EXPECT_FALSE(host.Parse(GetParam().text, &error));
  EXPECT_EQ(error, std::string(GetParam().description) + " at offset " + std::to_string(GetParam().offset));
}

INSTANTIATE_TEST_SUITE_P(Texts, HostDocumentParseErrorTest,
                         ::testing::Values(ParseErrorCase{"", "No document element found", 0},
                                           ParseErrorCase{"<a><b></a>", "Start-end tags mismatch", 8},
                                           ParseErrorCase{"<a>", "Start-end tags mismatch", 2}));

TEST_F(HostDocumentTest, FailedParseKeepsTheContent) {
  HostDocument host;
  ASSERT_TRUE(host.Parse("<results><total>1</total></results>", nullptr));
  const std::string before = host.Serialize();
  std::string error;
  // A failed Parse must leave the loaded tree as it was, so the half-finished results element may
  // not replace the one with the total.
  EXPECT_FALSE(host.Parse("<results>", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(host.Serialize(), before);
}

TEST_F(HostDocumentTest, SerializesIndentedUtf8WithDeclarationAndParsesItBack) {
  HostDocument host;
  // The literal is split after \x9F because a hex escape takes in all hex digits that follow it,
  // and the e would become part of it.
  ASSERT_TRUE(
      host.Parse("<searches><search><name>Gr\xC3\xB6\xC3\x9F"
                 "e &amp; co</name><results/></search></searches>",
                 nullptr));
  const std::string saved = host.Serialize();
  EXPECT_EQ(saved,
            "<?xml version=\"1.0\"?>\n"
            "<searches>\n"
            "  <search>\n"
            "    <name>Gr\xC3\xB6\xC3\x9F"
            "e &amp; co</name>\n"
            "    <results />\n"
            "  </search>\n"
            "</searches>\n");
  HostDocument again;
  std::string error;
  ASSERT_TRUE(again.Parse(saved, &error)) << error;
  EXPECT_EQ(again.Serialize(), saved);
}

TEST_F(HostDocumentTest, HostEditsShowThroughTheDomAndBack) {
  HostDocument host;
  auto results = LoadRoot(host, "<results/>");
  host.Native().document_element().append_child("total").text().set("12");
  EXPECT_EQ(TypedValue(SelectOne(results.Get(), u"total").Get()), u"12");
  ASSERT_EQ(AsElement(SelectOne(results.Get(), u"total"))->put_text(u"13"), S_OK);
  EXPECT_STREQ(host.Native().document_element().child("total").text().get(), "13");
}

// A node of a foreign pugixml document and a null node both give an empty pointer, while the
// document node itself counts as one of the host's own.
TEST_F(HostDocumentTest, NodeOnlyWrapsItsOwnNodes) {
  HostDocument host;
  ASSERT_TRUE(host.Parse("<a/>", nullptr));
  pugi::xml_document other;
  other.append_child("b");
  EXPECT_FALSE(host.Node(other.first_child()));
  EXPECT_FALSE(host.Node(pugi::xml_node()));
  ComPtr<IXMLDOMNode> document_node = host.Node(host.Native());
  ASSERT_TRUE(document_node);
  EXPECT_EQ(NameOf(document_node.Get()), u"#document");
}

// A node and a list taken before the second Parse answer E_FAIL, but the document object follows
// the new content and finds the total 2.
TEST_F(HostDocumentTest, ReparsingLeavesOldNodeObjectsFailingNotDangling) {
  HostDocument host;
  auto results = LoadRoot(host, "<results><total>1</total></results>");
  ComPtr<IXMLDOMNodeList> totals;
  ASSERT_EQ(results->selectNodes(u"total", totals.ReleaseAndGetAddressOf()), S_OK);
  auto document = host.Document();
  ASSERT_TRUE(host.Parse("<results><total>2</total></results>", nullptr));

  VARIANT value;
  EXPECT_EQ(results->get_nodeTypedValue(&value), E_FAIL);
  ComPtr<IXMLDOMNode> item;
  EXPECT_EQ(totals->get_item(0, item.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(TypedValue(SelectOne(document.Get(), u"results/total").Get()), u"2") << "the document object stays valid";
}

}  // namespace
}  // namespace korrin::platform::xml::testing
