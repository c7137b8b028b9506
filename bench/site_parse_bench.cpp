// One result page of 100 rows per site, parsed the way the engine parses a
// fetched page and merged by the site's own parser into an empty results
// node, against a plain myhtml parse of the same page.
// `bench_site_parse --write-pages DIR` writes the two pages into DIR (for the
// comparison with other extractors) and measures nothing.
#include <benchmark/benchmark.h>
#include <myhtml/api.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/com.h"
#include "platform/system/code_page.h"
#include "platform/xml/host_document.h"
#include "result_pages.h"
#include "sites/ebay/ebay_site.h"
#include "sites/yahoo/yahoo_site.h"

namespace {

constexpr int kRows = 100;

const std::string& EBayPage() {
  static const std::string page = korrin::bench::EBayResultPage(kRows);
  return page;
}
const std::string& YahooPage() {
  static const std::string page = korrin::bench::YahooResultPage(kRows);
  return page;
}

// A site whose counters take one whole page, parsed through the engine's own
// parser set-up as its parse step does it.
template <class Site>
class OnePageSite : public Site {
 public:
  bool ParseAndMerge(const std::string& page, IXMLDOMNode* results) {
    this->m_recordsSeen = 0;
    this->m_recordLimit = kRows;
    const std::u16string text = korrin::platform::AnsiToUtf16(std::string_view(page.c_str()));
    if (!this->InitHtmlParser()) return false;
    ComPtr<IMarkupContainer> container;
    ComPtr<IHTMLDocument> view;
    ComPtr<IHTMLDocument3> document;
    const bool parsed =
        SUCCEEDED(this->m_markupServices->ParseString(text, 0, container.ReleaseAndGetAddressOf(),
                                                      this->m_markupStart.Get(), this->m_markupEnd.Get())) &&
        container && SUCCEEDED(container.As(&view)) && SUCCEEDED(view.As(&document));
    const bool read = parsed && this->ParseResultsPage(std::move(document), results);
    this->ReleaseHtmlParser();
    return read;
  }
};

LONG ProductCount(IXMLDOMNode* results) {
  ComPtr<IXMLDOMNodeList> products;
  LONG count = 0;
  if (SUCCEEDED(results->selectNodes(u"product", products.ReleaseAndGetAddressOf())) && products)
    products->get_length(&count);
  return count;
}

template <class Site>
void SiteParseAndMerge(benchmark::State& state, const std::string& (*page)()) {
  CoInitialize();
  {
    OnePageSite<Site> site;
    std::unique_ptr<korrin::platform::xml::HostDocument> host;
    ComPtr<IXMLDOMNode> results;
    for (auto _ : state) {
      // A new empty results node per page; the old one is torn down untimed.
      state.PauseTiming();
      results.Reset();
      host = std::make_unique<korrin::platform::xml::HostDocument>();
      std::string error;
      host->Parse("<results/>", &error);
      results = host->Node(host->Native().child("results"));
      state.ResumeTiming();

      if (!site.ParseAndMerge(page(), results.Get())) state.SkipWithError("the page was not read");
    }
    if (results && ProductCount(results.Get()) != kRows) state.SkipWithError("the page did not give 100 lots");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page().size()));
  }
  CoUninitialize();
}

void BM_PlainMyhtmlParse(benchmark::State& state, const std::string& (*page)()) {
  myhtml_t* myhtml = myhtml_create();
  myhtml_init(myhtml, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0);
  const std::string& text = page();
  for (auto _ : state) {
    myhtml_tree_t* tree = myhtml_tree_create();
    myhtml_tree_init(tree, myhtml);
    myhtml_parse(tree, MyENCODING_UTF_8, text.data(), text.size());
    benchmark::DoNotOptimize(myhtml_tree_get_document(tree));
    myhtml_tree_destroy(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  myhtml_destroy(myhtml);
}

void BM_SiteParseAndMerge_ebay(benchmark::State& state) { SiteParseAndMerge<CEBaySite>(state, &EBayPage); }
void BM_SiteParseAndMerge_yahoo(benchmark::State& state) { SiteParseAndMerge<CYahooSite>(state, &YahooPage); }

BENCHMARK(BM_SiteParseAndMerge_ebay)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainMyhtmlParse, ebay, &EBayPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteParseAndMerge_yahoo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainMyhtmlParse, yahoo, &YahooPage)->Unit(benchmark::kMillisecond);

bool WritePages(const std::string& folder) {
  for (const auto& [name, page] :
       {std::pair{"ebay-results.html", &EBayPage}, std::pair{"yahoo-results.html", &YahooPage}}) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << page();
    if (!file) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--write-pages") return WritePages(argv[2]) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
