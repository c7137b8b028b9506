// The two steps on the host's results node that frame every search.
#include "engine/auction_site.h"
#include "results/closing_and_total.h"

void CAuctionSite::MarkProductsClosed(ComPtr<IXMLDOMNode> results) {
  korrin::results::MarkProductsClosed(results.Get());
}

void CAuctionSite::WriteTotal(IXMLDOMNode* results) { korrin::results::WriteTotal(results, m_foundTotal); }
