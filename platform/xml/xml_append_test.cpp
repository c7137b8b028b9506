/*
 * Checks how created elements and existing nodes are attached with appendChild, within one
 * document and across documents. The tests build a tree in a host document, create elements
 * through a factory document, append them and then read the result through the DOM or the
 * serialized text. The thread through them is identity: after a move, objects that referred to the
 * node or its children before must work on the node in its new place. The last test covers
 * lifetime, where a node outlasts the document object it came from.
 */
#include <string>

#include "platform/xml/xml_test_support.h"

namespace korrin::platform::xml::testing {
namespace {

using AppendTest = XmlDomTest;

// Removes only the line feeds; the indentation stays, which is why the expected texts keep two
// spaces before a child of the root.
std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '\n') out += c;
  return out;
}

// Passes an empty namespace, since createNode refuses others. A failure is recorded without
// stopping the test, so the caller may get an empty pointer.
ComPtr<IXMLDOMNode> CreateElement(IXMLDOMDocument* factory, const std::u16string& name) {
  ComPtr<IXMLDOMNode> node;
  EXPECT_EQ(factory->createNode(VARIANT::Int(NODE_ELEMENT), name, u"", node.ReleaseAndGetAddressOf()), S_OK);
  return node;
}

// A new element belongs to its factory but has no parent: get_parentNode gives S_FALSE, the
// factory's own XPath search does not find it, and the step to the parent from the element selects
// nothing either.
TEST_F(AppendTest, CreatedElementIsUnattached) {
  auto factory = NewFactoryDocument();
  auto product = CreateElement(factory.Get(), u"product");
  EXPECT_EQ(NameOf(product.Get()), u"product");
  EXPECT_EQ(TypedValue(product.Get()), u"");
  ComPtr<IXMLDOMNode> parent;
  EXPECT_EQ(product->get_parentNode(parent.ReleaseAndGetAddressOf()), S_FALSE);
  EXPECT_FALSE(parent);
  ComPtr<IXMLDOMNode> none;
  EXPECT_EQ(factory->selectSingleNode(u"product", none.ReleaseAndGetAddressOf()), S_FALSE)
      << "a created element is not in its document until appended";
  EXPECT_EQ(product->selectSingleNode(u"..", none.ReleaseAndGetAddressOf()), S_FALSE);
}

// The element leaves its factory for the host's tree, and appendChild returns the very object that
// was passed in rather than a second one for the same node.
TEST_F(AppendTest, ElementOfAFactoryMovesIntoTheHostAndBothObjectsReferToIt) {
  HostDocument host;
  auto results = LoadRoot(host, "<results><total>3</total></results>");
  auto factory = NewFactoryDocument();
  auto product = CreateElement(factory.Get(), u"product");
  ComPtr<IXMLDOMNode> attached;
  ASSERT_EQ(results->appendChild(product.Get(), attached.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(attached.Get(), product.Get());
  factory.Reset();  // the moved element no longer depends on the factory

  // The merge's order: the product first, then its children.
  for (const char16_t* name : {u"status", u"id"}) {
    // The factory here is a temporary that is released at the end of this statement, so the child
    // must hold on to what it needs until it is appended.
    auto child = CreateElement(NewFactoryDocument().Get(), name);
    ComPtr<IXMLDOMNode> appended;
    ASSERT_EQ(attached->appendChild(child.Get(), appended.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(AsElement(appended)->put_text(std::u16string(name) + u"-value"), S_OK);
  }
  // put_text replaces the whole content, so the status and id children added in the loop disappear
  // and the saved product holds just the word replaced.
  ASSERT_EQ(AsElement(product)->put_text(u"replaced"), S_OK) << "the creating object now edits the host's element";
  ComPtr<IXMLDOMNode> parent;
  ASSERT_EQ(product->get_parentNode(parent.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(parent.Get()), u"results");
  EXPECT_EQ(WithoutLineBreaks(host.Serialize()),
            "<?xml version=\"1.0\"?><results>  <total>3</total>  <product>replaced</product></results>");
}

// Here id is put under product while both still belong to the factory, and only product is then
// appended to results. The object for id was not part of that second call, yet writing 18 through
// it must reach the host's tree, and its parent's parent must be results.
TEST_F(AppendTest, ChildrenBuiltBeforeTheMoveAreRepointedToo) {
  HostDocument host;
  auto results = LoadRoot(host, "<results/>");
  auto factory = NewFactoryDocument();
  auto product = CreateElement(factory.Get(), u"product");
  auto id = CreateElement(factory.Get(), u"id");
  ASSERT_EQ(product->appendChild(id.Get(), nullptr), S_OK);
  ASSERT_EQ(AsElement(id)->put_text(u"17"), S_OK);
  ASSERT_EQ(results->appendChild(product.Get(), nullptr), S_OK);
  ASSERT_EQ(AsElement(id)->put_text(u"18"), S_OK);
  EXPECT_EQ(TypedValue(SelectOne(results.Get(), u"product/id").Get()), u"18");
  ComPtr<IXMLDOMNode> parent;
  ASSERT_EQ(id->get_parentNode(parent.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IXMLDOMNode> grandparent;
  ASSERT_EQ(parent->get_parentNode(grandparent.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(grandparent.Get()), u"results");
}

// Appending a node that is already a child moves it instead of copying it. With x holding 1 and y
// holding 2, the text of the root changes from 12 to 21, and the object for x still reads 1.
TEST_F(AppendTest, NodeOfTheSameDocumentMovesToTheEnd) {
  HostDocument host;
  auto root = LoadRoot(host, "<r><x>1</x><y>2</y></r>");
  auto x = SelectOne(root.Get(), u"x");
  ASSERT_EQ(root->appendChild(x.Get(), nullptr), S_OK);
  EXPECT_EQ(TypedValue(root.Get()), u"21");
  EXPECT_EQ(TypedValue(x.Get()), u"1");
}

// The source loses the element, so its text becomes empty, and a later put_text through the old
// object edits the target document.
TEST_F(AppendTest, NodeOfAnotherHostDocumentMoves) {
  HostDocument from;
  HostDocument to;
  auto source = LoadRoot(from, "<a><b>moved</b></a>");
  auto target = LoadRoot(to, "<c/>");
  auto b = SelectOne(source.Get(), u"b");
  ASSERT_EQ(target->appendChild(b.Get(), nullptr), S_OK);
  EXPECT_EQ(TypedValue(source.Get()), u"");
  EXPECT_EQ(TypedValue(target.Get()), u"moved");
  ASSERT_EQ(AsElement(b)->put_text(u"edited"), S_OK);
  EXPECT_EQ(TypedValue(target.Get()), u"edited");
}

// Each refusal has to come before any change to the tree. A bad child (an ancestor, the node
// itself, null or a document) gives E_INVALIDARG, while a parent that cannot take the child gives
// E_FAIL. The single result pointer is shared by the calls and checked once at the end, and the
// serialized text must equal the text saved before.
TEST_F(AppendTest, RefusedAppendsChangeNothing) {
  HostDocument host;
  auto root = LoadRoot(host, "<r><x>1</x></r>");
  const std::string before = host.Serialize();
  auto x = SelectOne(root.Get(), u"x");
  auto text = SelectOne(root.Get(), u"x/text()");
  auto document = host.Document();
  auto factory = NewFactoryDocument();
  auto created = CreateElement(factory.Get(), u"second");

  ComPtr<IXMLDOMNode> result;
  EXPECT_EQ(x->appendChild(root.Get(), result.ReleaseAndGetAddressOf()), E_INVALIDARG) << "an ancestor";
  EXPECT_EQ(x->appendChild(x.Get(), result.ReleaseAndGetAddressOf()), E_INVALIDARG) << "itself";
  EXPECT_EQ(root->appendChild(nullptr, result.ReleaseAndGetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(root->appendChild(factory.Get(), result.ReleaseAndGetAddressOf()), E_INVALIDARG) << "a document";
  EXPECT_EQ(text->appendChild(created.Get(), result.ReleaseAndGetAddressOf()), E_FAIL) << "under a text node";
  EXPECT_EQ(document->appendChild(created.Get(), result.ReleaseAndGetAddressOf()), E_FAIL) << "a second root";
  EXPECT_FALSE(result);
  EXPECT_EQ(host.Serialize(), before);
}

// One set of createNode arguments and the code it must return.
struct CreateNodeCase {
  VARIANT type;
  const char16_t* name;
  const char16_t* namespace_uri;
  HRESULT expected;
};

class CreateNodeTest : public XmlDomTest, public ::testing::WithParamInterface<CreateNodeCase> {};

TEST_P(CreateNodeTest, RefusesWhatItCannotMake) {
  auto factory = NewFactoryDocument();
  ComPtr<IXMLDOMNode> node;
  EXPECT_EQ(
      factory->createNode(GetParam().type, GetParam().name, GetParam().namespace_uri, node.ReleaseAndGetAddressOf()),
      GetParam().expected);
  // A node comes back exactly when the call succeeds, so a refused call leaves the pointer empty.
  EXPECT_EQ(static_cast<bool>(node), SUCCEEDED(GetParam().expected));
}

// The type must be an integer variant: the text 1 is refused although the number 1 is accepted.
// Known but unsupported requests, a text node or a namespace, give E_NOTIMPL, while malformed ones
// give E_INVALIDARG. Names may hold letters beyond ASCII, digits, dots and underscores, but may
// not be empty, start with a digit, or contain a space or an angle bracket.
INSTANTIATE_TEST_SUITE_P(Arguments, CreateNodeTest,
                         ::testing::Values(CreateNodeCase{VARIANT::Int(1), u"time_left", u"", S_OK},
                                           CreateNodeCase{VARIANT::Int(1), u"Gr\u00F6\u00DFe.2", u"", S_OK},
                                           CreateNodeCase{VARIANT::Text(u"1"), u"id", u"", E_INVALIDARG},
                                           CreateNodeCase{VARIANT::Int(0), u"id", u"", E_INVALIDARG},
                                           CreateNodeCase{VARIANT::Int(NODE_TEXT), u"id", u"", E_NOTIMPL},
                                           CreateNodeCase{VARIANT::Int(1), u"id", u"urn:korrin", E_NOTIMPL},
                                           CreateNodeCase{VARIANT::Int(1), u"", u"", E_INVALIDARG},
                                           CreateNodeCase{VARIANT::Int(1), u"two words", u"", E_INVALIDARG},
                                           CreateNodeCase{VARIANT::Int(1), u"1st", u"", E_INVALIDARG},
                                           CreateNodeCase{VARIANT::Int(1), u"a<b", u"", E_INVALIDARG}));

// The inner blocks destroy the factory and the host document while a node of theirs is still held.
// The node must stay readable and writable, and its parent must still be reachable, so it keeps
// the whole tree alive and not just itself.
TEST_F(AppendTest, NodeKeepsItsDocumentAlive) {
  ComPtr<IXMLDOMNode> created;
  {
    auto factory = NewFactoryDocument();
    created = CreateElement(factory.Get(), u"total");
  }
  ASSERT_EQ(AsElement(created)->put_text(u"5"), S_OK);
  EXPECT_EQ(TypedValue(created.Get()), u"5");

  ComPtr<IXMLDOMNode> host_node;
  {
    HostDocument host;
    auto root = LoadRoot(host, "<results><total>37</total></results>");
    host_node = SelectOne(root.Get(), u"total");
  }
  EXPECT_EQ(TypedValue(host_node.Get()), u"37");
  ComPtr<IXMLDOMNode> parent;
  ASSERT_EQ(host_node->get_parentNode(parent.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(parent.Get()), u"results");
}

}  // namespace
}  // namespace korrin::platform::xml::testing
