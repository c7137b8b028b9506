/*
 * Checks that an injected failure comes back from a DOM operation unchanged and leaves no trace.
 * The table at the end pairs the name of an operation with a small function that calls it on a
 * shared set of objects. The test builds the objects anew for each entry, arms the failure for
 * that name, calls the function, compares the document with its earlier text, and calls the
 * function again to see it succeed.
 */
#include <functional>
#include <string>

#include "platform/xml/xml_test_support.h"

namespace korrin::platform::xml::testing {
namespace {

// What each operation is called on: a small results document and a factory.
struct Objects {
  ComPtr<IXMLDOMNode> results;
  ComPtr<IXMLDOMNodeList> ids;
  // Unattached until the append case succeeds and moves it under results.
  ComPtr<IXMLDOMNode> created;
  ComPtr<IXMLDOMDocument> factory;
};

// The operation string is what the failure is armed for, so it has to name the interface method
// that call reaches.
struct FaultCase {
  const char* operation;
  std::function<HRESULT(Objects&)> call;
};

class InjectedFailureTest : public XmlDomTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InjectedFailureTest, OperationReturnsTheArmedCode) {
  HostDocument host;
  Objects objects;
  objects.results = LoadRoot(host, "<results><product><id>1</id></product></results>");
  ASSERT_EQ(objects.results->selectNodes(u"product/id", objects.ids.ReleaseAndGetAddressOf()), S_OK);
  objects.factory = NewFactoryDocument();
  ASSERT_EQ(objects.factory->createNode(VARIANT::Int(1), u"product", u"", objects.created.ReleaseAndGetAddressOf()),
            S_OK);
  const std::string before = host.Serialize();

  constexpr HRESULT kArmed = MakeHresult(0x80040201);
  {
    // The inner block ends the life of this object before the document is compared and the call
    // repeated.
    ScopedFailure failure(GetParam().operation, kArmed, 0, 1);
    EXPECT_EQ(GetParam().call(objects), kArmed);
  }
  // Compared before the second call, because append and put_text change the document when they
  // succeed.
  EXPECT_EQ(host.Serialize(), before) << "a failed call changes nothing";
  EXPECT_TRUE(SUCCEEDED(GetParam().call(objects))) << "armed for one call only";
}

HRESULT SelectSingle(Objects& o) {
  ComPtr<IXMLDOMNode> node;
  const HRESULT hr = o.results->selectSingleNode(u"product", node.ReleaseAndGetAddressOf());
  // If a failed call still hands out a node, this returns E_UNEXPECTED instead of the armed code,
  // so the comparison in the test fails. The other functions with an output pointer do the same.
  return FAILED(hr) && node ? E_UNEXPECTED : hr;
}
HRESULT SelectMany(Objects& o) {
  ComPtr<IXMLDOMNodeList> list;
  const HRESULT hr = o.results->selectNodes(u"product", list.ReleaseAndGetAddressOf());
  return FAILED(hr) && list ? E_UNEXPECTED : hr;
}
HRESULT TypedValueOf(Objects& o) {
  VARIANT value;
  return o.results->get_nodeTypedValue(&value);
}
HRESULT Parent(Objects& o) {
  ComPtr<IXMLDOMNode> node;
  const HRESULT hr = o.results->get_parentNode(node.ReleaseAndGetAddressOf());
  return FAILED(hr) && node ? E_UNEXPECTED : hr;
}
HRESULT Append(Objects& o) {
  ComPtr<IXMLDOMNode> node;
  const HRESULT hr = o.results->appendChild(o.created.Get(), node.ReleaseAndGetAddressOf());
  return FAILED(hr) && node ? E_UNEXPECTED : hr;
}
HRESULT Length(Objects& o) {
  LONG length = 0;
  return o.ids->get_length(&length);
}
HRESULT Item(Objects& o) {
  ComPtr<IXMLDOMNode> node;
  const HRESULT hr = o.ids->get_item(0, node.ReleaseAndGetAddressOf());
  return FAILED(hr) && node ? E_UNEXPECTED : hr;
}
HRESULT PutText(Objects& o) {
  ComPtr<IXMLDOMElement> element;
  // A failed interface query is turned into E_UNEXPECTED so that it cannot pass for a result of
  // put_text.
  if (FAILED(o.results.As(&element))) return E_UNEXPECTED;
  return element->put_text(u"changed");
}
HRESULT Create(Objects& o) {
  ComPtr<IXMLDOMNode> node;
  const HRESULT hr = o.factory->createNode(VARIANT::Int(1), u"total", u"", node.ReleaseAndGetAddressOf());
  return FAILED(hr) && node ? E_UNEXPECTED : hr;
}

// Each entry gets its own run with fresh objects, so the changes made by one operation do not
// reach the next.
INSTANTIATE_TEST_SUITE_P(Operations, InjectedFailureTest,
                         ::testing::Values(FaultCase{"IXMLDOMNode::selectSingleNode", SelectSingle},
                                           FaultCase{"IXMLDOMNode::selectNodes", SelectMany},
                                           FaultCase{"IXMLDOMNode::get_nodeTypedValue", TypedValueOf},
                                           FaultCase{"IXMLDOMNode::get_parentNode", Parent},
                                           FaultCase{"IXMLDOMNode::appendChild", Append},
                                           FaultCase{"IXMLDOMNodeList::get_length", Length},
                                           FaultCase{"IXMLDOMNodeList::get_item", Item},
                                           FaultCase{"IXMLDOMElement::put_text", PutText},
                                           FaultCase{"IXMLDOMDocument::createNode", Create}));

}  // namespace
}  // namespace korrin::platform::xml::testing
