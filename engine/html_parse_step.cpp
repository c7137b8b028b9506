// The HTML parse step: page text in, an HTML document handed to one page
// hook, everything torn down again. Failures of the platform's HTML engine
// become the text failures the user sees.
#include <string>

#include "engine/auction_site.h"
#include "engine/search_failure.h"
#include "platform/com/com.h"
#include "platform/system/code_page.h"
#include "platform/system/message_box.h"

namespace {

constexpr const char* kCantInitParsing = "Can't init HTML parsing!";
constexpr const char* kParsingError = "Search Page parsing error!";

void CheckStatus(HRESULT hr) {
  if (FAILED(hr)) throw StatusFailure(hr);
}

}  // namespace

bool CAuctionSite::InitHtmlParser() {
  ReleaseHtmlParser();
  ComPtr<IHTMLDocument2> document;
  if (FAILED(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IHTMLDocument2::kIID,
                              document.ReleaseAndGetVoidAddressOf())) ||
      !document)
    return false;
  ComPtr<IPersistStreamInit> persist;
  if (FAILED(document.As(&persist)) || FAILED(persist->InitNew())) return false;
  if (FAILED(document.As(&m_markupServices))) return false;
  if (FAILED(m_markupServices->CreateMarkupPointer(m_markupStart.ReleaseAndGetAddressOf())) || !m_markupStart ||
      FAILED(m_markupServices->CreateMarkupPointer(m_markupEnd.ReleaseAndGetAddressOf())) || !m_markupEnd) {
    ReleaseHtmlParser();
    return false;
  }
  // The markup services keep the document alive; the local reference goes here.
  return true;
}

void CAuctionSite::ReleaseHtmlParser() {
  m_markupStart.Reset();
  m_markupEnd.Reset();
  m_markupServices.Reset();
}

void CAuctionSite::ParsePage(const std::string& page, PageHook hook, IXMLDOMNode* results, CAuctionDlg* dialog) {
  // The page is parsed up to its first zero byte.
  const std::u16string text = korrin::platform::AnsiToUtf16(std::string_view(page.c_str()));
  if (!InitHtmlParser()) {
    ReleaseHtmlParser();
    throw TextFailure(kCantInitParsing);
  }
  try {
    ComPtr<IMarkupContainer> container;
    CheckStatus(m_markupServices->ParseString(text, 0, container.ReleaseAndGetAddressOf(), m_markupStart.Get(),
                                              m_markupEnd.Get()));
    if (container) {
      ComPtr<IHTMLDocument> document;
      CheckStatus(container.As(&document));
      ComPtr<IHTMLDocument3> document3;
      if (document) document.As(&document3);
      if (hook == PageHook::kResults)
        ParseResultsPage(std::move(document3), results);
      else
        ReadSearchOptions(std::move(document3), dialog);
    }
  } catch (const StatusFailure&) {
    ReleaseHtmlParser();
    throw TextFailure(kParsingError);
  } catch (const ComError&) {
    ReleaseHtmlParser();
    throw TextFailure(kParsingError);
  } catch (...) {
    ReleaseHtmlParser();
    throw;
  }
  ReleaseHtmlParser();
}

void CAuctionSite::LoadSearchOptions(const std::string& address, CAuctionDlg* dialog) {
  // An empty page (the fetcher has shown why) still gives a document, without options.
  const std::string page = FetchPage(address);
  try {
    ParsePage(page, PageHook::kSearchOptions, nullptr, dialog);
  } catch (const TextFailure& failure) {
    AfxMessageBox(failure.what(), MB_ICONERROR);
  }
}
