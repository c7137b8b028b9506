// CAuctionSite: the search engine of every plug-in. It owns the paging loop of a
// search (RunSearch) and the shared operations the site hooks need (the page
// fetcher, the HTML parse step, closing stale products and writing the total);
// everything site-specific is left to five hooks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/html/html_dom.h"
#include "platform/system/string_map.h"
#include "platform/xml/xml_dom.h"

// The criteria dialog of the deliverable; the options readers fill its lists.
class CAuctionDlg;

class CAuctionSite {
 public:
  CAuctionSite() = default;
  virtual ~CAuctionSite() = default;
  CAuctionSite(const CAuctionSite&) = delete;
  CAuctionSite& operator=(const CAuctionSite&) = delete;

  // The five site hooks.
  // Puts the site's default keys and values into the query parameter map.
  virtual void SetDefaultParams() = 0;
  // Copies the criteria node's values into the map; false: the criteria could
  // not be read and no page is fetched.
  virtual bool ReadCriteria(IXMLDOMNode* criteria) = 0;
  // The absolute address of the result page at the records-seen counter.
  virtual std::string BuildSearchURL() = 0;
  // Fills the dialog's option lists from the site's search-options page. The
  // hook owns the one reference to the document it receives (may be empty).
  virtual bool ReadSearchOptions(ComPtr<IHTMLDocument3> document, CAuctionDlg* dialog) = 0;
  // Reads the found total and merges each accepted row of one result page,
  // counting it in the records-seen counter up to the record limit. The hook
  // owns the one reference to the document it receives (may be empty).
  virtual bool ParseResultsPage(ComPtr<IHTMLDocument3> document, IXMLDOMNode* results) = 0;

  // Runs a whole search; returns the found total.
  std::uint32_t RunSearch(IXMLDOMNode* criteria, IXMLDOMNode* results, std::uint32_t first, std::uint32_t count);
  // The body of the page at an absolute address, or empty text after a
  // failure, which has been shown to the user.
  std::string FetchPage(std::string address);
  bool InitHtmlParser();
  void ReleaseHtmlParser();
  // Fetches the search-options page and hands its document to ReadSearchOptions.
  void LoadSearchOptions(const std::string& address, CAuctionDlg* dialog);
  void MarkProductsClosed(ComPtr<IXMLDOMNode> results);
  void WriteTotal(IXMLDOMNode* results);

  // Read access for tests and the dialogs.
  CMapStringToString& Params() { return m_params; }
  std::uint32_t FoundTotal() const { return m_foundTotal; }
  std::uint32_t RecordsSeen() const { return m_recordsSeen; }
  std::uint32_t RecordLimit() const { return m_recordLimit; }

 protected:
  // The query keys and values that BuildSearchURL makes the address from.
  CMapStringToString m_params;
  // Valid only between InitHtmlParser and ReleaseHtmlParser of one page.
  ComPtr<IMarkupServices> m_markupServices;
  ComPtr<IMarkupPointer> m_markupStart;
  ComPtr<IMarkupPointer> m_markupEnd;
  // The number of matching items the site reports for the search.
  std::uint32_t m_foundTotal = 0;
  // The index of the next record: the first record wanted plus one per
  // accepted result row.
  std::uint32_t m_recordsSeen = 0;
  // First record wanted plus number of records wanted (wraps modulo 2^32).
  std::uint32_t m_recordLimit = 200;
  // Rows per result page as the site's address builder assumes them.
  std::uint32_t m_pageSize = 100;

 private:
  enum class PageHook { kResults, kSearchOptions };
  // Parses one page and calls the hook with its document; raises TextFailure.
  void ParsePage(const std::string& page, PageHook hook, IXMLDOMNode* results, CAuctionDlg* dialog);
};
