/*
 * Exercises reference counting and interface queries on a small class with two interfaces, then
 * object creation and injected faults. Leaks show as a difference in the live object count before
 * and after a block. The initialise count belongs to the thread and outlasts a test, so each test
 * that raises it has to lower it again.
 */
#include "platform/com/com_object.h"

#include <gtest/gtest.h>

#include "platform/com/co_initialize.h"
#include "platform/com/com_ptr.h"
#include "platform/com/faults.h"
#include "platform/xml/xml_dom.h"

using korrin::platform::ComObject;
using korrin::platform::LiveComObjects;

namespace {

struct ITestA : IUnknown {
  static constexpr IID kIID{0x11111111, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  using Base = IUnknown;
  virtual int A() = 0;
};
struct ITestB : IDispatch {
  static constexpr IID kIID{0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
  using Base = IDispatch;
  virtual int B() = 0;
};

// Both bases lead to IUnknown along separate paths, so an object holds two IUnknown parts at
// different addresses.
class TwoInterfaces : public ComObject<ITestA, ITestB> {
 public:
  int A() override { return 1; }
  int B() override { return 2; }
};

TEST(ComObjectTest, CountsLiveObjectsAndDeletesAtZero) {
  const auto before = LiveComObjects();
  {
    // A new object starts with one reference, which Attach takes over without adding another; an
    // extra one would keep the object alive past the block.
    auto a = ComPtr<ITestA>::Attach(new TwoInterfaces);
    EXPECT_EQ(LiveComObjects(), before + 1);
    ComPtr<ITestB> b;
    ASSERT_EQ(a.As(&b), S_OK);
    EXPECT_EQ(b->B(), 2);
    ComPtr<IDispatch> dispatch;
    // IDispatch is not listed in ComObject's arguments; the query finds it by following ITestB's
    // Base.
    EXPECT_EQ(a.As(&dispatch), S_OK) << "a base of a listed interface is found";
    ComPtr<IXMLDOMNode> other;
    EXPECT_EQ(a.As(&other), E_NOINTERFACE);
    EXPECT_FALSE(other);
  }
  EXPECT_EQ(LiveComObjects(), before);
}

TEST(ComObjectTest, QueryForIUnknownGivesOneIdentity) {
  auto a = ComPtr<ITestA>::Attach(new TwoInterfaces);
  ComPtr<ITestB> b;
  ASSERT_EQ(a.As(&b), S_OK);
  ComPtr<IUnknown> fromA, fromB;
  ASSERT_EQ(a.As(&fromA), S_OK);
  ASSERT_EQ(b.As(&fromB), S_OK);
  // COM compares objects by their IUnknown pointer, so a query through either interface must give
  // the same address. QueryInterface ensures it by always going through the first interface.
  EXPECT_EQ(fromA.Get(), fromB.Get());
}

TEST(CoCreateInstanceTest, NeedsAnInitialisedThreadAndAKnownClass) {
  ComPtr<IXMLDOMDocument> document;
  // Has to run before CoInitialize, while the thread's count is still zero.
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                             document.ReleaseAndGetVoidAddressOf()),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitialize(), S_OK);
  EXPECT_EQ(CoInitialize(), S_FALSE);
  constexpr CLSID unknown{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(
      CoCreateInstance(unknown, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID, document.ReleaseAndGetVoidAddressOf()),
      REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                             document.ReleaseAndGetVoidAddressOf()),
            S_OK);
  EXPECT_TRUE(document);
  // Called twice to match the two calls above, since the one that returned S_FALSE was counted
  // too.
  CoUninitialize();
  CoUninitialize();
  EXPECT_FALSE(korrin::platform::IsComInitialized());
}

TEST(FaultsTest, FailsTheNamedOperationAfterSkippingSomeCalls) {
  // Skips two matching calls and then fails one. The selectSingleNode call in between has another
  // name and uses up no skip, so the third selectNodes call is the one that fails.
  korrin::platform::ScopedFailure failure("IXMLDOMNode::selectNodes", E_OUTOFMEMORY, 2, 1);
  using korrin::platform::InjectedFailure;
  EXPECT_EQ(InjectedFailure("IXMLDOMNode::selectNodes"), S_OK);
  EXPECT_EQ(InjectedFailure("IXMLDOMNode::selectSingleNode"), S_OK);
  EXPECT_EQ(InjectedFailure("IXMLDOMNode::selectNodes"), S_OK);
  EXPECT_EQ(InjectedFailure("IXMLDOMNode::selectNodes"), E_OUTOFMEMORY);
  EXPECT_EQ(InjectedFailure("IXMLDOMNode::selectNodes"), S_OK) << "armed for one failure only";
}

TEST(FaultsTest, FailsCreationByClassName) {
  // Needed to reach the fault at all: an uninitialised thread gets CO_E_NOTINITIALIZED before the
  // fault is looked up.
  CoInitialize();
  korrin::platform::ScopedFailure failure("CoCreateInstance:DOMDocument", E_ACCESSDENIED);
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                             document.ReleaseAndGetVoidAddressOf()),
            E_ACCESSDENIED);
  CoUninitialize();
}

}  // namespace
