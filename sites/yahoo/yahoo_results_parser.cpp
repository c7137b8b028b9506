// Reads one Yahoo result page: the number of items found from the row that
// states it, and a lot from every row that links to an item page near its start.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/com/co_initialize.h"
#include "platform/system/code_page.h"
#include "platform/xml/xml_dom.h"
#include "results/lot.h"
#include "sites/html_collection.h"
#include "sites/leading_decimal.h"
#include "sites/yahoo/yahoo_settings.h"
#include "sites/yahoo/yahoo_site.h"

namespace {

using korrin::platform::AnsiToUtf16;
using korrin::platform::Utf16ToAnsi;

// A link to an item page this far into a row's markup belongs to a table that
// the row encloses, not to the row itself.
constexpr std::size_t kEnclosingRowLinkOffset = 120;
// Longer "item numbers" are not item numbers.
constexpr std::size_t kMaxItemNumberLength = 19;
// "Found " and the bold tag that holds the number.
constexpr std::size_t kFoundNumberOffset = 9;
constexpr std::size_t kCategoryMarkerLength = 9;  // "category="

const char* const kLotFieldsByCell[] = {"name", "price", "bids", "time_left"};

std::string ItemPagePrefix() { return std::string("http://") + yahoo_settings::kItemPageHost + "/auction/"; }

// The number in "Found <B>57</B> ...": the markup from the first "Found " on.
std::uint32_t FoundNumber(std::u16string_view markup, std::size_t foundAt) {
  const std::string text = Utf16ToAnsi(markup.substr(foundAt));
  const std::size_t boldEnd = text.find("</B>");
  if (boldEnd == std::string::npos || boldEnd < kFoundNumberOffset) return 0;
  return ParseFoundCount(std::string_view(text).substr(kFoundNumberOffset, boldEnd - kFoundNumberOffset));
}

// The text after the first "category=" up to the first `">`; empty when that
// quote comes first.
std::string CategoryOf(const std::string& link) {
  const std::size_t marker = link.find("category=");
  if (marker == std::string::npos) return {};
  const std::size_t start = marker + kCategoryMarkerLength;
  const std::size_t end = link.find("\">");
  if (end == std::string::npos || end < start) return {};
  return link.substr(start, end - start);
}

}  // namespace

bool CYahooSite::ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) {
  m_foundTotal = 0;
  std::string previousItemNumber;

  ComPtr<IXMLDOMDocument> factory;
  CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID, factory.ReleaseAndGetVoidAddressOf());
  // Declared after the factory, so the record goes first.
  CLot lot(factory.Get(), results);

  if (!document) return false;
  ComPtr<IHTMLElementCollection> rows;
  if (FAILED(document->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf())) || !rows) return false;
  LONG rowCount = 0;
  if (FAILED(rows->get_length(&rowCount))) return false;

  const std::string prefix = ItemPagePrefix();
  const std::u16string widePrefix = AnsiToUtf16(prefix);

  // Kept from row to row: each read overwrites them without a new allocation.
  std::u16string markup;
  std::u16string text;
  for (LONG i = 0; i < rowCount; ++i) {
    ComPtr<IHTMLElement> row;
    const HRESULT reached = ElementAt(rows.Get(), i, &row);
    if (FAILED(reached)) return false;
    if (reached != S_OK) continue;

    if (FAILED(row->get_innerHTML(&markup))) return false;

    const std::size_t linkAt = markup.find(widePrefix);
    if (linkAt == std::u16string::npos) {
      const std::size_t foundAt = markup.find(u"Found ");
      // The last such row of the page wins.
      if (foundAt != std::u16string::npos) m_foundTotal = FoundNumber(markup, foundAt);
      continue;
    }
    if (linkAt >= kEnclosingRowLinkOffset) continue;

    const std::string link = Utf16ToAnsi(std::u16string_view(markup).substr(linkAt));
    const std::size_t query = link.find('?');
    const std::string itemNumber = (query == std::string::npos || query < prefix.size())
                                       ? std::string()
                                       : link.substr(prefix.size(), query - prefix.size());
    if (itemNumber.size() > kMaxItemNumberLength) continue;
    // A row that repeats the item just taken is the same lot.
    if (itemNumber == previousItemNumber) continue;
    previousItemNumber = itemNumber;

    lot.Reset();
    lot.SetField("id", itemNumber);
    lot.SetField("category", CategoryOf(link));

    ComPtr<IDispatch> childrenDispatch;
    if (FAILED(row->get_children(childrenDispatch.ReleaseAndGetAddressOf()))) return false;
    ComPtr<IHTMLElementCollection> cells;
    const HRESULT isCollection = childrenDispatch ? childrenDispatch.As(&cells) : E_NOINTERFACE;
    if (FAILED(isCollection) && isCollection != E_NOINTERFACE) return false;
    if (cells) {
      LONG cellCount = 0;
      if (FAILED(cells->get_length(&cellCount))) return false;
      for (LONG j = 0; j < cellCount; ++j) {
        ComPtr<IHTMLElement> cell;
        const HRESULT cellReached = ElementAt(cells.Get(), j, &cell);
        if (FAILED(cellReached)) return false;
        if (cellReached != S_OK) continue;
        if (FAILED(cell->get_innerText(&text))) return false;
        if (j < static_cast<LONG>(std::size(kLotFieldsByCell))) lot.SetField(kLotFieldsByCell[j], Utf16ToAnsi(text));
      }
      lot.Merge();
      lot.Reset();
    }

    // A row without cells still counts: it was a result row.
    ++m_recordsSeen;
    if (m_recordsSeen >= m_recordLimit) break;
  }
  return true;
}
