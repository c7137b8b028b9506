/*
 * Turns small HTML test pages into lots, telling rows apart by the start of their text.
 * TestResultsPage writes the pages and ParseResultsPage reads them back. Each item row advances
 * m_recordsSeen, which BuildSearchURL puts in the next address, so paging goes on where parsing
 * stopped.
 */
#include "engine/test_site.h"

#include "platform/com/com.h"
#include "platform/system/code_page.h"
#include "results/lot.h"

using korrin::platform::Utf16ToAnsi;

void TestSite::SetDefaultParams() { m_params["q"] = "default"; }

bool TestSite::ReadCriteria(IXMLDOMNode*) { return criteriaReadable; }

std::string TestSite::BuildSearchURL() { return "http://test.site/results?skip=" + std::to_string(m_recordsSeen); }

namespace {

// Calls f(element) for each element of the collection.
template <class F>
bool ForEachElement(IHTMLElementCollection* collection, F&& f) {
  LONG length = 0;
  if (FAILED(collection->get_length(&length))) return false;
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IDispatch> item;
    if (FAILED(collection->item(VARIANT::Int(i), VARIANT::Missing(), item.ReleaseAndGetAddressOf()))) return false;
    ComPtr<IHTMLElement> element;
    // Items without the IHTMLElement interface are skipped. A false from f ends the walk and gives
    // the same result as a failed call.
    if (item && item.As(&element) == S_OK && !f(element.Get())) return false;
  }
  return true;
}

}  // namespace

bool TestSite::ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg*) {
  // Counted before the null check, so calls without a document count too.
  ++optionReads;
  optionDocumentPresent = static_cast<bool>(document);
  if (!document) return false;
  ComPtr<IHTMLElementCollection> options;
  if (FAILED(document->getElementsByTagName(u"option", options.ReleaseAndGetAddressOf()))) return false;
  return ForEachElement(options.Get(), [&](IHTMLElement* option) {
    std::u16string text;
    if (FAILED(option->get_innerText(&text))) return false;
    optionTexts.push_back(Utf16ToAnsi(text));
    return true;
  });
}

bool TestSite::ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) {
  // Cleared first, so a page that cannot be read does not keep the total of the page before.
  m_foundTotal = 0;
  if (!document) return false;
  ComPtr<IXMLDOMDocument> factory;
  CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID, factory.ReleaseAndGetVoidAddressOf());
  ComPtr<IHTMLElementCollection> rows;
  if (FAILED(document->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf()))) return false;
  {
    // The block destroys the lot before afterPage runs, so a failure raised there does not unwind
    // through it.
    CLot lot(factory.Get(), results);
    ForEachElement(rows.Get(), [&](IHTMLElement* row) {
      std::u16string text;
      if (FAILED(row->get_innerText(&text))) return false;
      const std::string line = Utf16ToAnsi(text);
      if (line.rfind("found ", 0) == 0) {
        // The prefix is six characters long: "found 12" leaves "12".
        m_foundTotal = static_cast<std::uint32_t>(std::stoul(line.substr(6)));
      } else if (line.rfind("item ", 0) == 0) {
        // Counts before comparing: with a limit of 2, the third item row raises m_recordsSeen to 3
        // and ends the walk without being merged.
        if (++m_recordsSeen > m_recordLimit) return false;
        lot.Reset();
        lot.SetField("id", line.substr(5));
        lot.SetField("name", "Lot " + line.substr(5));
        lot.Merge();
        lot.Reset();
      }
      return true;
    });
  }
  if (afterPage) afterPage();
  return true;
}

// The total is independent of the ids: a total of 5 with one id claims five results but shows one.
std::string TestResultsPage(std::uint32_t total, const std::vector<std::string>& ids) {
  std::string page = "<html><body><table><tr><td>found " + std::to_string(total) + "</td></tr>";
  for (const auto& id : ids) page += "<tr><td>item " + id + "</td></tr>";
  return page + "</table></body></html>";
}
