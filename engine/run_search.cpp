// RunSearch: the paging loop of every search.
#include <algorithm>
#include <string>

#include "engine/auction_site.h"
#include "engine/search_failure.h"
#include "platform/system/message_box.h"

namespace {

// A page that accepts no row leaves the counter, and so the address, where it
// was. The same address is fetched at most this many more times before the
// search gives up on the site.
constexpr int kMaxRepeatsOfOneAddress = 2;
constexpr const char* kStoppedShort = "Search stopped early: the site sent no more results!";

}  // namespace

std::uint32_t CAuctionSite::RunSearch(IXMLDOMNode* criteria, IXMLDOMNode* results, std::uint32_t first,
                                      std::uint32_t count) {
  SetDefaultParams();
  if (ReadCriteria(criteria)) {
    m_recordsSeen = first;
    m_recordLimit = first + count;  // wraps modulo 2^32, as the paging expects
    try {
      int repeats = 0;
      for (;;) {
        const std::uint32_t seenBefore = m_recordsSeen;
        const std::string address = BuildSearchURL();
        const std::string page = FetchPage(address);
        if (!page.empty()) {
          if (m_recordsSeen == first) MarkProductsClosed(ComPtr<IXMLDOMNode>(results));
          ParsePage(page, PageHook::kResults, results, nullptr);
        }
        if (m_recordsSeen >= std::min(m_foundTotal, m_recordLimit)) break;
        if (m_recordsSeen == seenBefore && ++repeats > kMaxRepeatsOfOneAddress) {
          AfxMessageBox(kStoppedShort, MB_ICONWARNING);
          break;
        }
        if (m_recordsSeen != seenBefore) repeats = 0;
      }
    } catch (const TextFailure& failure) {
      AfxMessageBox(failure.what(), MB_ICONERROR);
    }
  }
  WriteTotal(results);
  return m_foundTotal;
}
