#include "sites/ebay/ebay_site.h"

// The advanced-search page fills the criteria dialog's lists; until the dialog
// exists there is nothing to fill.
bool CEBaySite::ReadSearchOptions(ComPtr<IHTMLDocument3> /*document*/, CAuctionDlg* /*dialog*/) { return false; }
