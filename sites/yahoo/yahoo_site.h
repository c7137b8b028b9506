// CYahooSite: the site adapter of the Yahoo deliverable. It turns a saved search
// into Yahoo's search address and reads Yahoo's result pages into lots.
#pragma once

#include <string>

#include "engine/auction_site.h"

class CYahooSite : public CAuctionSite {
 public:
  CYahooSite();
  ~CYahooSite() override = default;

  // yahoo_query.cpp
  void SetDefaultParams() override;
  bool ReadCriteria(IXMLDOMNode* criteria) override;
  std::string BuildSearchURL() override;

  // yahoo_site.cpp
  bool ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg* dialog) override;

  // yahoo_results_parser.cpp
  bool ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) override;
};
