// The HTML parsing service on a result page of 100 rows, as a results parser
// uses it, against a plain myhtml parse of the same page.
#include <benchmark/benchmark.h>
#include <myhtml/api.h>

#include <string>

#include "platform/com/com.h"
#include "platform/html/html_dom.h"
#include "platform/system/code_page.h"
#include "result_pages.h"

namespace {

// The static is filled on the first call, which both benchmarks make before their timing loop, so
// building the page is never timed and both parse the same bytes.
const std::string& PageUtf8() {
  static const std::string page = korrin::bench::EBayResultPage(100);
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
  // The conditions run left to right and stop at the first failure, because each step uses a
  // pointer filled by an earlier one. A null container counts as a failure even when ParseString
  // reports success.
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
  // Sums the UTF-16 units read, so that the markup and text fetched below have a use. Cell text
  // counts twice, once within the row's markup and once by itself.
  std::size_t characters = 0;
  // The list covers the whole document, so besides the 100 lots it takes in the logo, count,
  // header and footer rows: 104 on this page.
  for (LONG i = 0; i < row_count; ++i) {
    ComPtr<IDispatch> item;
    ComPtr<IHTMLElement> row;
    ComPtr<IDispatch> children_dispatch;
    ComPtr<IHTMLElementCollection> cells;
    rows->item(VARIANT::Int(i), VARIANT::Missing(), item.ReleaseAndGetAddressOf());
    if (!item || FAILED(item.As(&row))) continue;
    row->get_innerHTML(&html);
    characters += html.size();
    // A row without usable children is skipped here, but its markup has already been counted.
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
  // COM stays initialised around the whole loop. The interface pointers are locals of
  // ServiceParseAndWalk, so they are released before CoUninitialize.
  CoInitialize();
  // The page arrives as 8-bit text; its UTF-16 form is what the service gets.
  const std::u16string text = korrin::platform::Utf8ToUtf16(PageUtf8());
  for (auto _ : state) ServiceParseAndWalk(text, state);
  // Counts the UTF-8 bytes, not the larger UTF-16 text, so the rate can be set beside that of the
  // plain parse.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PageUtf8().size()));
  CoUninitialize();
}
BENCHMARK(BM_HtmlService);

void BM_PlainMyhtmlParse(benchmark::State& state) {
  myhtml_t* myhtml = myhtml_create();
  // Single mode parses on the calling thread, without worker threads.
  myhtml_init(myhtml, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0);
  const std::string& page = PageUtf8();
  for (auto _ : state) {
    // Each iteration creates and destroys its own tree inside the timed loop, so the figure
    // includes tree set-up and teardown.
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
