// The HTML parsing service on a result page of 100 rows, as a results parser
// uses it, against a plain myhtml parse of the same page.
#include <benchmark/benchmark.h>
#include <myhtml/api.h>

#include <string>

#include "platform/com/com.h"
#include "platform/html/html_dom.h"
#include "platform/system/code_page.h"

namespace {

std::string ResultPage(int rows) {
  std::string page =
      "<html><head><title>lamp - eBay Search Results</title>"
      "<script type=\"text/javascript\">var pageName = 'ViewResults'; function go(u) { location = u; }</script>"
      "<style>td.price { font-weight: bold } a:link { color: #00c }</style></head>"
      "<body bgcolor=\"#ffffff\"><table width=\"100%\" border=0 cellpadding=0 cellspacing=0>"
      "<tr><td><a href=\"http://www.ebay.com/\"><img src=\"http://pics.ebay.com/aw/pics/logo.gif\" "
      "width=150 height=70 alt=\"eBay\"></a></td><td align=right><a href=\"http://pages.ebay.com/help/\">help"
      "</a> | <a href=\"http://pages.ebay.com/sitemap.html\">site map</a></td></tr></table>\n"
      "<table width=\"100%\"><tr><td><font size=2><b>2,417</b> items found for <b>lamp</b></font></td></tr>"
      "</table>\n<table width=\"100%\" cellpadding=3 cellspacing=0 border=0>\n"
      "<tr bgcolor=\"#ccccff\"><td width=\"12%\">Picture</td><td width=\"52%\"><b>Item Title</b></td>"
      "<td width=\"12%\">Price</td><td width=\"8%\">Bids</td><td width=\"16%\">Time Left</td></tr>\n";
  for (int i = 0; i < rows; ++i) {
    const std::string item = std::to_string(3000000000LL + 7919LL * i);
    const std::string category = std::to_string(1000 + i % 37);
    const std::string link = "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=" + item + "&category=" + category;
    page += "<tr bgcolor=\"" + std::string(i % 2 ? "#efefef" : "#ffffff") + "\">\n  <td><a href=\"" + link +
            "\"><img src=\"http://thumbs.ebaystatic.com/pict/" + item +
            ".jpg\" width=64 height=48 border=0 alt=\"picture\"></a></td>\n  <td><a href=\"" + link +
            "\">Vintage brass table lamp no. " + std::to_string(i) +
            " with glass shade &amp; original cord</a><br><font size=-1>Free shipping &nbsp; "
            "<i>Buy It Now</i></font></td>\n  <td class=price><b>$" + std::to_string(10 + i % 90) + "." +
            std::to_string(10 + i % 89) + "</b></td>\n  <td align=center>" + std::to_string(i % 17) +
            "</td>\n  <td align=right>" + std::to_string(i % 7) + "d " + std::to_string(i % 24) + "h " +
            std::to_string(i % 60) + "m</td>\n</tr>\n";
  }
  page +=
      "</table>\n<table width=\"100%\"><tr><td align=center>Page 1 of 25 <a href=\"http://search.ebay.com/"
      "search/search.dll?query=lamp&amp;skip=100\">Next</a></td></tr></table>\n"
      "<p><font size=1>Copyright &copy; 1995-2004 eBay Inc. All Rights Reserved.</font></p></body></html>\n";
  return page;
}

const std::string& PageUtf8() {
  static const std::string page = ResultPage(100);
  return page;
}

// What a results parser does with one page: the parse step, then the markup
// of every row and the children and text of every cell.
void ServiceParseAndWalk(const std::u16string& text, benchmark::State& state) {
  ComPtr<IMarkupServices> services;
  ComPtr<IPersistStreamInit> persist;
  ComPtr<IMarkupPointer> start, end;
  ComPtr<IMarkupContainer> container;
  ComPtr<IHTMLDocument> view;
  ComPtr<IHTMLDocument3> document;
  ComPtr<IHTMLElementCollection> rows;
  if (FAILED(CoCreateInstance(CLSID_HTMLDocument, nullptr, CLSCTX_INPROC_SERVER, IMarkupServices::kIID,
                              services.ReleaseAndGetVoidAddressOf())) ||
      FAILED(services.As(&persist)) || FAILED(persist->InitNew()) ||
      FAILED(services->CreateMarkupPointer(start.ReleaseAndGetAddressOf())) ||
      FAILED(services->CreateMarkupPointer(end.ReleaseAndGetAddressOf())) ||
      FAILED(services->ParseString(text, 0, container.ReleaseAndGetAddressOf(), start.Get(), end.Get())) ||
      !container || FAILED(container.As(&view)) || FAILED(view.As(&document)) ||
      FAILED(document->getElementsByTagName(u"TR", rows.ReleaseAndGetAddressOf()))) {
    state.SkipWithError("the parse step failed");
    return;
  }
  LONG row_count = 0;
  rows->get_length(&row_count);
  std::u16string html, cell_text;
  std::size_t characters = 0;
  for (LONG i = 0; i < row_count; ++i) {
    ComPtr<IDispatch> item;
    ComPtr<IHTMLElement> row;
    ComPtr<IDispatch> children_dispatch;
    ComPtr<IHTMLElementCollection> cells;
    rows->item(VARIANT::Int(i), VARIANT::Missing(), item.ReleaseAndGetAddressOf());
    if (!item || FAILED(item.As(&row))) continue;
    row->get_innerHTML(&html);
    characters += html.size();
    if (FAILED(row->get_children(children_dispatch.ReleaseAndGetAddressOf())) || !children_dispatch ||
        FAILED(children_dispatch.As(&cells)))
      continue;
    LONG cell_count = 0;
    cells->get_length(&cell_count);
    for (LONG j = 0; j < cell_count; ++j) {
      ComPtr<IDispatch> cell_item;
      ComPtr<IHTMLElement> cell;
      cells->item(VARIANT::Int(j), VARIANT::Missing(), cell_item.ReleaseAndGetAddressOf());
      if (!cell_item || FAILED(cell_item.As(&cell))) continue;
      cell->get_innerText(&cell_text);
      characters += cell_text.size();
    }
  }
  benchmark::DoNotOptimize(characters);
}

void BM_HtmlService(benchmark::State& state) {
  CoInitialize();
  // The page arrives as 8-bit text; its UTF-16 form is what the service gets.
  const std::u16string text = korrin::platform::Utf8ToUtf16(PageUtf8());
  for (auto _ : state) ServiceParseAndWalk(text, state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PageUtf8().size()));
  CoUninitialize();
}
BENCHMARK(BM_HtmlService);

void BM_PlainMyhtmlParse(benchmark::State& state) {
  myhtml_t* myhtml = myhtml_create();
  myhtml_init(myhtml, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0);
  const std::string& page = PageUtf8();
  for (auto _ : state) {
    myhtml_tree_t* tree = myhtml_tree_create();
    myhtml_tree_init(tree, myhtml);
    myhtml_parse(tree, MyENCODING_UTF_8, page.data(), page.size());
    benchmark::DoNotOptimize(myhtml_tree_get_document(tree));
    myhtml_tree_destroy(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
  myhtml_destroy(myhtml);
}
BENCHMARK(BM_PlainMyhtmlParse);

}  // namespace

BENCHMARK_MAIN();
