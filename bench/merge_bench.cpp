// Merging one page of 100 lots into a results node that already holds many
// products: half the lots update a known product, half add a new one.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/com/com.h"
#include "platform/xml/host_document.h"
#include "results/lot.h"

namespace {

std::string ResultsWithProducts(int products) {
  std::string xml = "<results>";
  for (int i = 0; i < products; ++i) {
    const std::string id = std::to_string(1000000 + i);
    xml +=
        "<product><status>closed</status><price>$1.00</price><bids>2</bids><category>123</category>"
        "<time_left>1d 2h</time_left><id>" +
        id + "</id><name>Lot " + id + "</name></product>";
  }
  return xml + "<total>" + std::to_string(products) + "</total></results>";
}

void MergeOnePage(benchmark::State& state) {
  CoInitialize();
  const int products = static_cast<int>(state.range(0));
  const std::string xml = ResultsWithProducts(products);
  for (auto _ : state) {
    state.PauseTiming();
    korrin::platform::xml::HostDocument host;
    std::string error;
    host.Parse(xml, &error);
    auto results = host.Node(host.Native().child("results"));
    state.ResumeTiming();

    ComPtr<IXMLDOMDocument> factory;
    CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IXMLDOMDocument::kIID,
                     factory.ReleaseAndGetVoidAddressOf());
    {
      CLot lot(factory.Get(), results.Get());
      for (int i = 0; i < 100; ++i) {
        // Even lots are known products spread over the node, odd ones are new.
        const int number = i % 2 == 0 ? 1000000 + (i * products) / 100 : 9000000 + i;
        lot.Reset();
        lot.SetField("id", std::to_string(number));
        lot.SetField("name", "Lot title of a fair length");
        lot.SetField("price", "$12.50");
        lot.SetField("bids", "3");
        lot.SetField("time_left", "2d 4h 10m");
        lot.Merge();
      }
    }
    benchmark::DoNotOptimize(results.Get());
  }
  CoUninitialize();
}

BENCHMARK(MergeOnePage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
