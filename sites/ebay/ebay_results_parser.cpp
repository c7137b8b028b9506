// The eBay result page: the "found for" line gives the number of items found,
// the row holding ">Item Title<" starts the result table, and every later row
// with an item link becomes a lot.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/co_initialize.h"
#include "platform/com/com_ptr.h"
#include "platform/system/code_page.h"
#include "results/lot.h"
#include "sites/ebay/ebay_site.h"
#include "sites/html_collection.h"
#include "sites/leading_decimal.h"

namespace {

using korrin::platform::Utf16ToAnsi;

// Item numbers of this length or more are not eBay's; such rows are skipped.
constexpr std::size_t kMaxItemNumberLength = 20;
// The bold number stands shortly before "found for".
constexpr std::size_t kFoundForLookBehind = 20;

// The lot fields of the row's cells 1 to 4; cell 0 and later cells are not read.
constexpr std::array<const char*, 4> kCellFields{"name", "price", "bids", "time_left"};

enum class CellsRead { kRead, kNoCells, kFailed };

// The number between the first "<B>" and the first "</B>" of the window.
std::uint32_t ReadBoldNumber(std::string_view window) {
  const auto bold = window.find("<B>");
  const auto boldEnd = window.find("</B>");
  const long a = bold == std::string_view::npos ? -1 : static_cast<long>(bold);
  const long b = boldEnd == std::string_view::npos ? -1 : static_cast<long>(boldEnd);
  if (b == -1 || b < a + 3) return 0;
  return ParseFoundCount(window.substr(static_cast<std::size_t>(a + 3), static_cast<std::size_t>(b - (a + 3))));
}

bool IsHeaderRow(std::u16string_view markup) {
  const auto title = markup.find(u">Item Title<");
  if (title == std::u16string_view::npos) return false;
  const auto rowEnd = markup.find(u"</tr>");
  return rowEnd == std::u16string_view::npos || title < rowEnd;
}

// Sets the cell fields of the lot from the row's child elements; `text` is
// the caller's buffer, reused from cell to cell.
CellsRead ReadCells(IHTMLElement* row, CLot& lot, std::u16string& text) {
  ComPtr<IDispatch> children;
  if (FAILED(row->get_children(children.ReleaseAndGetAddressOf()))) return CellsRead::kFailed;
  if (!children) return CellsRead::kNoCells;
  ComPtr<IHTMLElementCollection> cells;
  const HRESULT cast = children.As(&cells);
  if (cast == E_NOINTERFACE) return CellsRead::kNoCells;
  if (FAILED(cast) || !cells) return CellsRead::kFailed;
  LONG count = 0;
  if (FAILED(cells->get_length(&count))) return CellsRead::kFailed;
  for (LONG j = 0; j < count; ++j) {
    ComPtr<IHTMLElement> cell;
    if (FAILED(ElementAt(cells.Get(), j, &cell))) return CellsRead::kFailed;
    if (!cell) continue;
    if (FAILED(cell->get_innerText(&text))) return CellsRead::kFailed;
    if (j >= 1 && j <= static_cast<LONG>(kCellFields.size())) lot.SetField(kCellFields[j - 1], Utf16ToAnsi(text));
  }
  return CellsRead::kRead;
}

}  // namespace

bool CEBaySite::ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) {
  // The page's document is released before the hook returns.
  const ComPtr<IHTMLDocument3> page = std::move(document);
  m_foundTotal = 0;
  bool headerSeen = false;

  // A failed creation leaves the factory empty; the merge copes with that.
  ComPtr<IXMLDOMDocument> factory;
  CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID, factory.ReleaseAndGetVoidAddressOf());
  // The lot borrows the factory document, so it ends first.
  CLot lot(factory.Get(), results);

  if (!page) return false;
  ComPtr<IHTMLElementCollection> rows;
  if (FAILED(page->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf())) || !rows) return false;
  LONG rowCount = 0;
  if (FAILED(rows->get_length(&rowCount))) return false;

  // Kept from row to row: each read overwrites them without a new allocation.
  std::u16string markup;
  std::u16string cellText;
  for (LONG i = 0; i < rowCount; ++i) {
    ComPtr<IHTMLElement> row;
    if (FAILED(ElementAt(rows.Get(), i, &row))) return false;
    if (!row) continue;
    if (FAILED(row->get_innerHTML(&markup))) return false;
    const std::u16string_view html = markup;

    if (m_foundTotal == 0) {
      const auto foundFor = html.find(u"found for");
      if (foundFor != std::u16string_view::npos) {
        const auto windowStart = foundFor >= kFoundForLookBehind ? foundFor - kFoundForLookBehind : 0;
        m_foundTotal = ReadBoldNumber(Utf16ToAnsi(html.substr(windowStart)));
        continue;
      }
    }

    if (!headerSeen) {
      headerSeen = IsHeaderRow(html);
      continue;
    }

    const auto itemAt = html.find(u"item=");
    if (itemAt == std::u16string_view::npos) continue;
    const std::string link = Utf16ToAnsi(html.substr(itemAt));
    constexpr std::size_t kItemValueStart = std::string_view("item=").size();
    const auto itemEnd = link.find('&');
    const std::string itemNumber = itemEnd == std::string::npos || itemEnd < kItemValueStart
                                       ? std::string()
                                       : link.substr(kItemValueStart, itemEnd - kItemValueStart);
    if (itemNumber.size() >= kMaxItemNumberLength) continue;

    // Counted before it is stored: the row that passes the limit ends the page.
    ++m_recordsSeen;
    if (m_recordsSeen > m_recordLimit) break;

    lot.Reset();
    lot.SetField("id", itemNumber);
    const auto category = link.find("category=");
    if (category != std::string::npos) {
      const std::size_t valueStart = category + std::string_view("category=").size();
      const auto linkEnd = link.find("\">");
      lot.SetField("category", linkEnd == std::string::npos || linkEnd < valueStart
                                   ? std::string()
                                   : link.substr(valueStart, linkEnd - valueStart));
    }

    const CellsRead cells = ReadCells(row.Get(), lot, cellText);
    if (cells == CellsRead::kFailed) return false;
    // Counted but not stored.
    if (cells == CellsRead::kNoCells) continue;
    lot.Merge();
    lot.Reset();
  }
  return true;
}
