#include "sites/ebay/ebay_site.h"

bool CEBaySite::ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg* dialog) {
  // filled with the criteria dialog
  (void)document;
  (void)dialog;
  return false;
}
