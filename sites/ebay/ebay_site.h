// CEBaySite: the site adapter of the three eBay deliverables. The code is the
// same in each; what differs between them comes from the build's
// ebay_profile.h.
#pragma once

#include <string>

#include "engine/auction_site.h"

class CEBaySite : public CAuctionSite {
 public:
  // ebay_query.cpp
  void SetDefaultParams() override;
  bool ReadCriteria(IXMLDOMNode* criteria) override;
  std::string BuildSearchURL() override;

  // ebay_search_options.cpp
  bool ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg* dialog) override;

  // ebay_results_parser.cpp
  bool ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) override;
};
