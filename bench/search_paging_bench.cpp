// A search for 1,000 lots over ten eBay result pages, each answered by a local
// server after 50 ms, against curl fetching the same ten addresses through the
// same proxy: once with all ten addresses in one invocation (one connection,
// reused) and once with one invocation per address (one session per page, as
// the plug-in fetches).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/xml/host_document.h"
#include "result_pages.h"
#include "sites/ebay/ebay_site.h"
#include "tests/fixture_server.h"

extern char** environ;

namespace {

using korrin::platform::xml::HostDocument;

constexpr int kPages = 10;
constexpr int kRowsPerPage = 100;
constexpr std::chrono::milliseconds kAnswerDelay{50};
constexpr const char* kSearch = "<search><criteria><query>brass lamp</query></criteria><results/></search>";

class PagingEBaySite : public CEBaySite {
 public:
  // The address RunSearch asks for with the counter at `recordsSeen`.
  std::string AddressAt(std::uint32_t recordsSeen) {
    m_recordsSeen = recordsSeen;
    return BuildSearchURL();
  }
};

ComPtr<IXMLDOMNode> NodeAt(HostDocument& host, const char* path) {
  return host.Node(host.Native().select_node(path).node());
}

// The server, scripted with the ten pages of the search, and http_proxy
// pointing at it for the whole run.
struct ScriptedSearch {
  korrin::fixture::FixtureServer server;
  korrin::fixture::ScopedProxyEnvironment proxy{server};
  std::vector<std::string> addresses;

  ScriptedSearch() {
    CoInitialize();
    {
      HostDocument host;
      std::string error;
      host.Parse(kSearch, &error);
      PagingEBaySite site;
      site.SetDefaultParams();
      site.ReadCriteria(NodeAt(host, "/search/criteria").Get());
      for (int page = 0; page < kPages; ++page) {
        addresses.push_back(site.AddressAt(static_cast<std::uint32_t>(page * kRowsPerPage)));
        server.Script(addresses.back(),
                      korrin::fixture::FixtureAnswer::Of(
                          200, korrin::bench::EBayResultPage(kRowsPerPage, page * kRowsPerPage, "1000"))
                          .AfterDelay(kAnswerDelay));
      }
    }
    CoUninitialize();
  }
};

ScriptedSearch& Search() {
  static ScriptedSearch search;
  return search;
}

void BM_RunSearch(benchmark::State& state) {
  ScriptedSearch& search = Search();
  CoInitialize();
  {
    std::unique_ptr<HostDocument> host;
    std::uint32_t found = 0;
    std::size_t products = 0;
    const std::size_t requestsBefore = search.server.Requests().size();
    for (auto _ : state) {
      // A new search document per run; the old one is torn down untimed.
      state.PauseTiming();
      host = std::make_unique<HostDocument>();
      std::string error;
      host->Parse(kSearch, &error);
      PagingEBaySite site;
      state.ResumeTiming();

      found = site.RunSearch(NodeAt(*host, "/search/criteria").Get(), NodeAt(*host, "/search/results").Get(), 0,
                             kPages * kRowsPerPage);
      products = host->Native().select_nodes("/search/results/product").size();
    }
    const std::size_t requests = search.server.Requests().size() - requestsBefore;
    if (found != kPages * kRowsPerPage || products != kPages * kRowsPerPage ||
        requests != static_cast<std::size_t>(state.iterations() * kPages))
      state.SkipWithError("the search did not fetch ten pages and merge 1,000 lots");
    host.reset();
  }
  CoUninitialize();
}

// Runs curl with the arguments, its standard output going to `out`; true when
// it exits with 0.
bool RunCurl(const std::vector<std::string>& arguments, std::FILE* out) {
  std::vector<char*> argv;
  std::string program = "curl";
  argv.push_back(program.data());
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
  pid_t child = 0;
  const bool spawned = posix_spawnp(&child, "curl", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each transfer prints its own duration, which leaves out curl's start-up.
std::vector<std::string> CurlOptions() {
  return {"-s", "-f", "-w", "%{time_total}\n", "-x", Search().server.ProxyAddress()};
}

// The sum of the durations curl printed, in milliseconds; empties the file.
double TransferMilliseconds(std::FILE* out) {
  std::rewind(out);
  double total = 0, seconds = 0;
  while (std::fscanf(out, "%lf", &seconds) == 1) total += seconds * 1000;
  std::fflush(out);
  if (ftruncate(fileno(out), 0) != 0) return -1;
  std::rewind(out);
  return total;
}

void BM_CurlOneInvocation(benchmark::State& state) {
  std::vector<std::string> arguments = CurlOptions();
  for (const std::string& address : Search().addresses) arguments.insert(arguments.end(), {"-o", "/dev/null", address});
  std::FILE* out = std::tmpfile();
  if (!out) return state.SkipWithError("no temporary file for curl's output");
  double transfer = 0;
  for (auto _ : state) {
    if (!RunCurl(arguments, out)) state.SkipWithError("curl failed");
    transfer += TransferMilliseconds(out);
  }
  std::fclose(out);
  state.counters["curl_transfer_ms"] = benchmark::Counter(transfer, benchmark::Counter::kAvgIterations);
}

void BM_CurlInvocationPerPage(benchmark::State& state) {
  std::FILE* out = std::tmpfile();
  if (!out) return state.SkipWithError("no temporary file for curl's output");
  double transfer = 0;
  for (auto _ : state) {
    for (const std::string& address : Search().addresses) {
      std::vector<std::string> arguments = CurlOptions();
      arguments.insert(arguments.end(), {"-o", "/dev/null", address});
      if (!RunCurl(arguments, out)) state.SkipWithError("curl failed");
    }
    transfer += TransferMilliseconds(out);
  }
  std::fclose(out);
  state.counters["curl_transfer_ms"] = benchmark::Counter(transfer, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_RunSearch)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlOneInvocation)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlInvocationPerPage)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
