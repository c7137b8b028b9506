#include "sites/yahoo/yahoo_site.h"

#include "sites/yahoo/yahoo_settings.h"

CYahooSite::CYahooSite() { m_pageSize = yahoo_settings::kPageSize; }

// The search-options page fills the criteria dialog's category list; until the
// dialog exists there is nothing to fill.
bool CYahooSite::ReadSearchOptions(ComPtr<IHTMLDocument3> /*document*/, CAuctionDlg* /*dialog*/) { return false; }
