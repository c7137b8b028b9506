/*
 * Drives the HTML document object through its COM interfaces: page text is parsed, elements are
 * looked up by tag name, and their text, markup and attributes are compared with fixed
 * expectations. The first tests cover parsing and lookup, the next ones lifetime across scopes and
 * threads. The last part is a table of calls, one for each operation name, run by a parameterized
 * test that arms a single failure and then repeats the call unarmed. The page must be parsed
 * before the failure is armed, since parsing goes through some of the same operations.
 */
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "platform/html/html_test_page.h"
#include "platform/system/code_page.h"

namespace korrin::platform::testing {
namespace {

using HtmlDocumentTest = HtmlTest;

TEST_F(HtmlDocumentTest, DocumentObjectOffersTheInterfacesOfTheParseSteps) {
  ComPtr<IHTMLDocument2> document;
  ASSERT_EQ(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IHTMLDocument2::kIID,
                             document.ReleaseAndGetVoidAddressOf()),
            S_OK);
  // One object answers for all of these: IHTMLDocument is found as the base of IHTMLDocument2, the
  // other two as interfaces of their own.
  ComPtr<IHTMLDocument> base;
  ComPtr<IPersistStreamInit> persist;
  ComPtr<IMarkupServices> services;
  EXPECT_EQ(document.As(&base), S_OK);
  ASSERT_EQ(document.As(&persist), S_OK);
  EXPECT_EQ(persist->InitNew(), S_OK);
  ASSERT_EQ(document.As(&services), S_OK);
  ComPtr<IMarkupPointer> pointer;
  EXPECT_EQ(services->CreateMarkupPointer(pointer.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_TRUE(pointer);
}

TEST_F(HtmlDocumentTest, RowsWrittenInAnyCaseAreFoundByAnyCaseOfTheName) {
  const ParsedPage page = ParsePage(u"<table><tr><td>a</td></tr><TR><TD>b</TD></TR><Tr><td>c</td></Tr></table>");
  ASSERT_EQ(page.result, S_OK);
  ASSERT_TRUE(page.document);
  // Both sides vary in case: the page spells the tag tr, TR and Tr, and each spelling of the name
  // must still find all three rows.
  for (const std::u16string name : {u"TR", u"tr", u"tR"}) {
    const auto rows = ElementsByTagName(page.document.Get(), name);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(InnerText(rows[0].Get()), "a");
    EXPECT_EQ(InnerText(rows[2].Get()), "c");
  }
}

TEST_F(HtmlDocumentTest, RowHoldingANestedTableComesBeforeTheRowsOfThatTable) {
  const ParsedPage page = ParsePage(
      u"<table><tr id=outer><td><table><tr id=inner1><td>1</td></tr><tr id=inner2><td>2</td></tr></table>"
      u"</td></tr><tr id=after><td>3</td></tr></table>");
  ASSERT_TRUE(page.document);
  const auto rows = ElementsByTagName(page.document.Get(), u"TR");
  ASSERT_EQ(rows.size(), 4u);
  // Source order is the order of the start tags, so the outer row comes before the rows nested in
  // its cell, and the row after the nested table comes last.
  const char* expected[] = {"outer", "inner1", "inner2", "after"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    VARIANT id;
    // Flags 2 asks for the attribute's text, so the value arrives in bstrVal.
    ASSERT_EQ(rows[i]->getAttribute(u"id", 2, &id), S_OK);
    EXPECT_EQ(Utf16ToUtf8(id.bstrVal), expected[i]);
  }
}

TEST_F(HtmlDocumentTest, EmptyTextGivesADocumentWithoutRowsOrOptions) {
  const ParsedPage page = ParsePage(u"");
  ASSERT_EQ(page.result, S_OK);
  ASSERT_TRUE(page.document);
  EXPECT_TRUE(ElementsByTagName(page.document.Get(), u"TR").empty());
  EXPECT_TRUE(ElementsByTagName(page.document.Get(), u"option").empty());
}

TEST_F(HtmlDocumentTest, ZeroCharacterEndsTheText) {
  std::u16string text = u"<select><option>first</option>";
  // Appended on its own because a string built from a literal pointer would stop at an embedded
  // zero, and the text behind it would never reach the parser.
  text.push_back(u'\0');
  text += u"<option>second</option></select><table><tr><td>x</td></tr></table>";
  const ParsedPage page = ParsePage(text);
  ASSERT_EQ(page.result, S_OK);
  ASSERT_TRUE(page.document);
  const auto options = ElementsByTagName(page.document.Get(), u"option");
  // The second option and the table both stand behind the zero, so one option and no row prove
  // that the parse stopped there.
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(InnerText(options[0].Get()), "first");
  EXPECT_TRUE(ElementsByTagName(page.document.Get(), u"TR").empty());
}

TEST_F(HtmlDocumentTest, SurrogateJustBeforeTheZeroCharacterIsALoneOne) {
  // D83D and DE00 would form one character if they were adjacent. The zero between them leaves
  // D83D unpaired, and it is read back as the replacement character U+FFFD, bytes EF BF BD. The b
  // element lies behind the zero and must not appear.
  std::u16string text = u"<p>a\xD83D";
  text.push_back(u'\0');
  text += u"\xDE00<b>after</b></p>";
  const ParsedPage page = ParsePage(text);
  ASSERT_TRUE(page.document);
  const auto paragraphs = ElementsByTagName(page.document.Get(), u"p");
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(InnerHtml(paragraphs[0].Get()), "a\xEF\xBF\xBD");
  EXPECT_TRUE(ElementsByTagName(page.document.Get(), u"b").empty());
}

TEST_F(HtmlDocumentTest, UnknownTagNamesFindNothingAndTheStarFindsEveryElement) {
  const ParsedPage page = ParsePage(u"<p>a<b>b</b></p>");
  ASSERT_TRUE(page.document);
  // A name that matches no element gives an empty collection, not an error, and the empty name
  // behaves the same way.
  EXPECT_TRUE(ElementsByTagName(page.document.Get(), u"blink2").empty());
  EXPECT_TRUE(ElementsByTagName(page.document.Get(), u"").empty());
  // html, head, body, p, b
  EXPECT_EQ(ElementsByTagName(page.document.Get(), u"*").size(), 5u);
}

TEST_F(HtmlDocumentTest, ElementKeepsItsPageAliveAfterTheDocumentIsReleased) {
  // Declared outside the inner block so that it outlives the page; after the block the cell is the
  // only reference this test still holds.
  ComPtr<IHTMLElement> cell;
  {
    const ParsedPage page = ParsePage(u"<table><tr><td>kept <b>alive</b></td></tr></table>");
    ASSERT_TRUE(page.document);
    cell = ElementsByTagName(page.document.Get(), u"td").at(0);
  }
  EXPECT_EQ(InnerText(cell.Get()), "kept alive");
  // Only the b element counts: the text "kept " is a child node but not an element.
  EXPECT_EQ(Children(cell.Get()).size(), 1u);
}

TEST_F(HtmlDocumentTest, PageParsedOnAThreadThatHasEndedStaysReadable) {
  ComPtr<IHTMLElement> row;
  std::thread parser([&] {
    // COM is initialized per thread, so the parser thread needs its own CoInitialize and the
    // matching CoUninitialize.
    CoInitialize();
    const ParsedPage page = ParsePage(u"<table><tr><td>from another thread</td></tr></table>");
    // A failed parse leaves the row null, which the assertion after the join reports on the main
    // thread.
    if (page.document) row = ElementsByTagName(page.document.Get(), u"TR").at(0);
    CoUninitialize();
  });
  // The join orders the write to row before the reads below; without it they would race.
  parser.join();
  ASSERT_TRUE(row);
  EXPECT_EQ(InnerHtml(row.Get()), "<TD>from another thread</TD>");
}

// A thread's engine reuses the tree of a released page for the next one.
TEST_F(HtmlDocumentTest, PagesParsedOneAfterAnotherKeepNothingOfEachOther) {
  // The two texts differ in what could leak: this one has an attribute and a custom tag in a
  // well-formed table, the other a doctype, a frameset and tags left open.
  const std::u16string first = u"<table><tr><td class=\"a\">one <x-lot n=1>lot</x-lot></td></tr></table>";
  const std::u16string second = u"<!DOCTYPE html><frameset></frameset><p>unclosed <b>bold <y-tag k=\"v\">custom";
  // Reads tag name, markup and text of each element into one string, so any leftover from another
  // page changes the result. The page is released on return, which makes its tree available to the
  // next parse.
  const auto rowsOf = [](const std::u16string& text) {
    const ParsedPage page = ParsePage(text);
    std::string read;
    if (!page.document) return read;
    for (const auto& element : ElementsByTagName(page.document.Get(), u"*"))
      read += TagName(element.Get()) + "[" + InnerHtml(element.Get()) + "|" + InnerText(element.Get()) + "]";
    return read;
  };
  const std::string firstRead = rowsOf(first);
  // The reading shows the normalized markup: upper-case tag names, and n=1 written back with
  // quotes.
  EXPECT_NE(firstRead.find("<X-LOT n=\"1\">lot</X-LOT>"), std::string::npos) << firstRead;
  const std::string secondRead = rowsOf(second);
  EXPECT_EQ(secondRead.find("X-LOT"), std::string::npos) << secondRead;
  // The first text is parsed again after the second, so a trace of the second would make this
  // reading differ from the first one.
  EXPECT_EQ(rowsOf(first), firstRead);
  {
    // Two pages alive at once on one thread, then both released.
    const ParsedPage kept = ParsePage(second);
    // While kept is alive its tree is in use, so these parses have to work beside it and not on
    // top of it.
    EXPECT_EQ(rowsOf(first), firstRead);
    EXPECT_EQ(rowsOf(second), secondRead);
  }
  // With kept released too, both texts are read once more to see that the release left nothing
  // behind.
  EXPECT_EQ(rowsOf(second), secondRead);
  EXPECT_EQ(rowsOf(first), firstRead);
}

TEST_F(HtmlDocumentTest, PageReleasedOnAnotherThreadLeavesThisThreadParsing) {
  // Repeated so that a parse also follows an earlier round's release on another thread.
  for (int round = 0; round < 3; ++round) {
    ComPtr<IHTMLElement> row;
    {
      const ParsedPage page = ParsePage(u"<table><tr><td>released elsewhere</td></tr></table>");
      ASSERT_TRUE(page.document);
      row = ElementsByTagName(page.document.Get(), u"TR").at(0);
    }
    std::thread releaser([&] {
      EXPECT_EQ(InnerText(row.Get()), "released elsewhere");
      // The page's own references ended with the block above, so this drops the last one held by
      // the test, on a thread that did not parse the page.
      row.Reset();
    });
    releaser.join();
    const ParsedPage next = ParsePage(u"<table><tr><td>next</td></tr></table>");
    ASSERT_TRUE(next.document);
    EXPECT_EQ(InnerHtml(ElementsByTagName(next.document.Get(), u"TR").at(0).Get()), "<TD>next</TD>");
  }
}

TEST_F(HtmlDocumentTest, CollectionGivesNullOutsideItsRangeAndRefusesNames) {
  const ParsedPage page = ParsePage(u"<table><tr><td>a</td></tr></table>");
  ASSERT_TRUE(page.document);
  ComPtr<IHTMLElementCollection> rows;
  ASSERT_EQ(page.document->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf()), S_OK);
  // The page has one row, so 0 is the only valid position; these try just below, just past and far
  // past it. Out of range is S_OK with null, so callers must test the pointer and not only the
  // result.
  for (LONG position : {-1, 1, 1000}) {
    ComPtr<IDispatch> item;
    EXPECT_EQ(rows->item(VARIANT::Int(position), VARIANT::Missing(), item.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_FALSE(item) << position;
  }
  ComPtr<IDispatch> item;
  // Lookup by name is refused with an error, unlike a position out of range.
  EXPECT_EQ(rows->item(VARIANT::Text(u"x"), VARIANT::Missing(), item.ReleaseAndGetAddressOf()), E_INVALIDARG);
  EXPECT_FALSE(item);
}

// Each operation, armed to fail, returns the armed code and hands out nothing.
struct FaultCase {
  // Must equal the name that the implementation passes to InjectedFailure, character for
  // character; otherwise nothing fails and the test reports S_OK.
  const char* operation;
  // Makes the call; says whether it handed out an object or a value.
  std::function<HRESULT(const ParsedPage&, bool* handed_out)> call;
};

// GoogleTest finds this by argument lookup and prints the operation name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.operation; }

ComPtr<IMarkupServices> NewServices() {
  ComPtr<IMarkupServices> services;
  EXPECT_EQ(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IMarkupServices::kIID,
                             services.ReleaseAndGetVoidAddressOf()),
            S_OK);
  return services;
}

// at() throws when there is no row, so the page passed in must contain one.
ComPtr<IHTMLElement> FirstRow(const ParsedPage& page) { return ElementsByTagName(page.document.Get(), u"TR").at(0); }

ComPtr<IHTMLElementCollection> AllRows(const ParsedPage& page) {
  ComPtr<IHTMLElementCollection> rows;
  EXPECT_EQ(page.document->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf()), S_OK);
  return rows;
}

template <class T>
bool Made(const ComPtr<T>& object) {
  return static_cast<bool>(object);
}

// Outputs that are plain values start out filled ("old", 7), so a failing call that leaves them
// untouched counts as having handed something out. Helper calls made on the way use other
// operation names than the armed one and are not affected.
const FaultCase kFaultCases[] = {
    {"IPersistStreamInit::InitNew",
     [](const ParsedPage&, bool* handed_out) {
       ComPtr<IPersistStreamInit> persist;
       // The temporary services pointer is released at the end of this statement; persist keeps
       // the object alive with its own reference.
       NewServices().As(&persist);
       *handed_out = false;
       return persist->InitNew();
     }},
    {"IMarkupServices::CreateMarkupPointer",
     [](const ParsedPage&, bool* handed_out) {
       ComPtr<IMarkupPointer> pointer;
       const HRESULT hr = NewServices()->CreateMarkupPointer(pointer.ReleaseAndGetAddressOf());
       *handed_out = Made(pointer);
       return hr;
     }},
    {"IMarkupServices::ParseString",
     [](const ParsedPage&, bool* handed_out) {
       ComPtr<IMarkupContainer> container;
       const HRESULT hr =
           NewServices()->ParseString(u"<p>x</p>", 0, container.ReleaseAndGetAddressOf(), nullptr, nullptr);
       *handed_out = Made(container);
       return hr;
     }},
    {"IMarkupContainer::QueryInterface",
     [](const ParsedPage& page, bool* handed_out) {
       // The container consults the armed failure only when asked for IHTMLDocument, so the query
       // has to be for that interface.
       ComPtr<IHTMLDocument> view;
       const HRESULT hr = page.container.As(&view);
       *handed_out = Made(view);
       return hr;
     }},
    {"IHTMLDocument3::getElementsByTagName",
     [](const ParsedPage& page, bool* handed_out) {
       ComPtr<IHTMLElementCollection> rows;
       const HRESULT hr = page.document->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf());
       *handed_out = Made(rows);
       return hr;
     }},
    {"IHTMLElementCollection::get_length",
     [](const ParsedPage& page, bool* handed_out) {
       // One row gives length 1 on success; a failure must reset the 7 to 0.
       LONG length = 7;
       const HRESULT hr = AllRows(page)->get_length(&length);
       *handed_out = length != 0;
       return hr;
     }},
    {"IHTMLElementCollection::item",
     [](const ParsedPage& page, bool* handed_out) {
       ComPtr<IDispatch> item;
       const HRESULT hr = AllRows(page)->item(VARIANT::Int(0), VARIANT::Missing(), item.ReleaseAndGetAddressOf());
       *handed_out = Made(item);
       return hr;
     }},
    {"IHTMLElement::get_innerHTML",
     [](const ParsedPage& page, bool* handed_out) {
       std::u16string html = u"old";
       const HRESULT hr = FirstRow(page)->get_innerHTML(&html);
       *handed_out = !html.empty();
       return hr;
     }},
    {"IHTMLElement::get_innerText",
     [](const ParsedPage& page, bool* handed_out) {
       std::u16string text = u"old";
       const HRESULT hr = FirstRow(page)->get_innerText(&text);
       *handed_out = !text.empty();
       return hr;
     }},
    {"IHTMLElement::get_children",
     [](const ParsedPage& page, bool* handed_out) {
       ComPtr<IDispatch> children;
       const HRESULT hr = FirstRow(page)->get_children(children.ReleaseAndGetAddressOf());
       *handed_out = Made(children);
       return hr;
     }},
    {"IHTMLElement::get_parentElement",
     [](const ParsedPage& page, bool* handed_out) {
       ComPtr<IHTMLElement> parent;
       const HRESULT hr = FirstRow(page)->get_parentElement(parent.ReleaseAndGetAddressOf());
       *handed_out = Made(parent);
       return hr;
     }},
    {"IHTMLElement::getAttribute",
     [](const ParsedPage& page, bool* handed_out) {
       VARIANT value = VARIANT::Text(u"old");
       // The row carries id=r, so success gives a text value, while a failure must leave the
       // variant VT_EMPTY.
       const HRESULT hr = FirstRow(page)->getAttribute(u"id", 2, &value);
       *handed_out = value.vt != VT_EMPTY;
       return hr;
     }},
    {"IHTMLElement::get_tagName",
     [](const ParsedPage& page, bool* handed_out) {
       std::u16string name = u"old";
       const HRESULT hr = FirstRow(page)->get_tagName(&name);
       *handed_out = !name.empty();
       return hr;
     }},
};

class HtmlFaultTest : public HtmlTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HtmlFaultTest, ArmedOperationFailsWithTheArmedCodeAndHandsOutNothing) {
  const ParsedPage page = ParsePage(u"<table><tr id=r><td>a</td></tr></table>");
  ASSERT_TRUE(page.document);
  // Skip 0 and times 1: the very next call of the operation fails, and the entry is then used up.
  // The scope clears it even if an assertion returns early.
  ScopedFailure failure(GetParam().operation, E_ACCESSDENIED, 0, 1);
  // Starts as true so that a case which never sets it fails the check below.
  bool handed_out = true;
  EXPECT_EQ(GetParam().call(page, &handed_out), E_ACCESSDENIED);
  EXPECT_FALSE(handed_out);
  // Armed once: the next call works again.
  EXPECT_EQ(GetParam().call(page, &handed_out), S_OK);
  // InitNew has no out parameter, so its case reports false on success as well.
  if (std::string(GetParam().operation) != "IPersistStreamInit::InitNew") {
    EXPECT_TRUE(handed_out);
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so
// "IHTMLElement::getAttribute" becomes "IHTMLElement__getAttribute".
INSTANTIATE_TEST_SUITE_P(EveryOperation, HtmlFaultTest, ::testing::ValuesIn(kFaultCases), [](const auto& info) {
  std::string name = info.param.operation;
  for (char& c : name)
    if (c == ':') c = '_';
  return name;
});

TEST_F(HtmlDocumentTest, ParseArmedWithSFalseGivesNoContainer) {
  // S_FALSE is not S_OK, so it is injected like a failure, yet FAILED does not catch it. The null
  // container is the only sign that no page was made.
  ScopedFailure failure("IMarkupServices::ParseString", S_FALSE);
  const ParsedPage page = ParsePage(u"<table><tr><td>a</td></tr></table>");
  EXPECT_EQ(page.result, S_FALSE);
  EXPECT_FALSE(page.container);
}

}  // namespace
}  // namespace korrin::platform::testing
