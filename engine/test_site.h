// A site adapter for the engine's tests. Its result pages are small HTML
// tables: a row "found N" states the count, each row "item ID" is a result
// row. Its address is http://test.site/results?skip=<records seen>.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/auction_site.h"

class TestSite : public CAuctionSite {
 public:
  void SetDefaultParams() override;
  bool ReadCriteria(IXMLDOMNode* criteria) override;
  std::string BuildSearchURL() override;
  bool ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg* dialog) override;
  bool ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) override;

  bool criteriaReadable = true;
  // Runs inside ParseResultsPage after the rows are read (to raise failures).
  std::function<void()> afterPage;
  // Option texts ReadSearchOptions found, and whether it got a document.
  std::vector<std::string> optionTexts;
  int optionReads = 0;
  bool optionDocumentPresent = false;
};

// The page TestSite parses: "found <total>" and one row per id.
std::string TestResultsPage(std::uint32_t total, const std::vector<std::string>& ids);
