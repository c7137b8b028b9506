#include "sites/yahoo/yahoo_site.h"

#include "sites/yahoo/yahoo_settings.h"

CYahooSite::CYahooSite() { m_pageSize = yahoo_settings::kPageSize; }

bool CYahooSite::ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg* dialog) {
  // Filled with the criteria dialog.
  (void)document;
  (void)dialog;
  return false;
}
