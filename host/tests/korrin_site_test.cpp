// korrin against the built plug-ins and the demo site: run, show, url and
// ignore as a user would use them. Skipped until the plug-in and the demo site
// have been built into the bin folder.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "host/tests/korrin_process.h"

namespace korrin::host::testing {
namespace {

// The demo site as an HTTP proxy on 127.0.0.1, for the life of the object.
class DemoSite {
 public:
  // Port 0 leaves the choice of port to the child, so the address is known only from the first
  // line it prints. ReadLine blocks until that line arrives, the output ends or its 30 seconds run
  // out; in the last two cases proxy_ stays empty.
  DemoSite() : process_(BinaryFolder() / "korrin-demo-site", {"--port", "0", "--seed", "7"}, {}) {
    const std::string prefix = "korrin-demo-site listening on 127.0.0.1:";
    if (const auto line = process_.ReadLine(); line && line->starts_with(prefix)) {
      proxy_ = "http://127.0.0.1:" + line->substr(prefix.size());
    }
  }
  ~DemoSite() {
    // The signal has to come before Wait, which reads the output to its end: a site left running
    // would hold the destructor for the full 60 seconds and then be killed.
    process_.Signal(SIGTERM);
    process_.Wait();
  }
  // Empty when the site did not start.
  const std::string& Proxy() const { return proxy_; }

 private:
  ChildProcess process_;
  std::string proxy_;
};

struct SiteCase {
  const char* site;
  const char* displayName;  // what GetAuctionName gives
};

// googletest finds this by argument lookup and uses it to name the parameter in its messages, in
// place of a dump of the struct's bytes.
void PrintTo(const SiteCase& site, std::ostream* out) { *out << site.site; }

// Splits at each comma and drops an empty field at the end of a line: "a,b," gives two fields, and
// an empty line gives a row without fields.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // The products' fields hold no commas or quotes in the demo catalogue.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the "\n", so with "\r\n" line ends the last field would keep a "\r" and
    // fail an exact comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

// Gives each test its own folder, store and demo site. The commands run as separate processes, so
// what one leaves for the next passes through the store file in folder_ and the state of the site.
class KorrinSiteTest : public ::testing::TestWithParam<SiteCase> {
 protected:
  // A skip or a failed ASSERT here keeps the test body from running. That matters because Korrin
  // dereferences site_, which is still null after a skip.
  void SetUp() override {
    const auto plugin = BinaryFolder() / (std::string(GetParam().site) + ".so");
    if (!std::filesystem::exists(plugin)) GTEST_SKIP() << plugin << " is not built yet";
    if (!std::filesystem::exists(BinaryFolder() / "korrin-demo-site")) GTEST_SKIP() << "no korrin-demo-site yet";
    site_ = std::make_unique<DemoSite>();
    ASSERT_FALSE(site_->Proxy().empty()) << "the demo site did not start";
  }

  ProcessResult Korrin(const std::vector<std::string>& arguments) const {
    return RunKorrin(arguments, {{"HOME", (folder_.Path() / "home").string()},
                                 {"KORRIN_STORE", (folder_.Path() / "searches.xml").string()},
                                 {"KORRIN_PLUGIN_PATH", BinaryFolder().string()},
                                 {"http_proxy", site_->Proxy()}});
  }
  // EXPECT only records the failure, so the caller still gets the result and goes on. The
  // arguments must not be empty, since the message uses the first one.
  ProcessResult MustSucceed(const std::vector<std::string>& arguments) const {
    ProcessResult result = Korrin(arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments[0] << ": " << result.err;
    return result;
  }
  // Without a status the option is left out altogether, and show picks its own default selection.
  std::vector<std::vector<std::string>> Products(const std::string& status = "") const {
    std::vector<std::string> arguments{"show", "guitars", "--format", "csv"};
    if (!status.empty()) arguments.insert(arguments.end(), {"--status", status});
    auto rows = CsvRows(MustSucceed(arguments).out);
    EXPECT_FALSE(rows.empty());
    // The guard is needed because EXPECT_FALSE does not return, and erasing from an empty vector
    // is undefined.
    if (!rows.empty()) rows.erase(rows.begin());  // the header
    return rows;
  }

  // Declared before site_ and so destroyed after it: the demo site has ended by the time the
  // folder is removed.
  TemporaryFolder folder_;
  std::unique_ptr<DemoSite> site_;
};

// The steps build on each other: run needs the search that add stored, and url and ignore need an
// id that show printed after the run.
TEST_P(KorrinSiteTest, RunsShowsOpensAndSetsAsideLots) {
  const std::string site = GetParam().site;
  const ProcessResult sites = MustSucceed({"sites"});
  // The newline in front and the double spaces match whole columns, so "korrin_yh" has to start a
  // row and its display name has to be complete.
  EXPECT_NE(sites.out.find("\n" + site + "  " + GetParam().displayName + "  "), std::string::npos) << sites.out;

  MustSucceed({"add", "guitars", "--site", site, "--set", "query=guitar"});
  const ProcessResult first = MustSucceed({"run", "guitars", "--count", "50"});
  EXPECT_EQ(first.out.find("guitars: total "), 0u) << first.out;
  // The store was empty before this run, so there is nothing it could update or close.
  EXPECT_NE(first.out.find(" 0 updated, 0 closed"), std::string::npos) << first.out;

  const auto products = Products();
  ASSERT_FALSE(products.empty()) << "the demo site listed no guitars";
  for (const auto& product : products) {
    ASSERT_GE(product.size(), 2u);
    EXPECT_EQ(product[1], "new");
  }
  // Ties the summary to the stored rows: 12 products need ", 12 new,". The leading comma and space
  // keep a count of 112 from matching.
  EXPECT_NE(first.out.find(", " + std::to_string(products.size()) + " new,"), std::string::npos) << first.out;

  const std::string id = products.front()[0];
  const ProcessResult url = MustSucceed({"url", "guitars", id});
  EXPECT_EQ(url.out.find("http://"), 0u) << url.out;
  EXPECT_NE(url.out.find(id), std::string::npos) << url.out;

  MustSucceed({"ignore", "guitars", id});
  const ProcessResult second = MustSucceed({"run", "guitars", "--count", "50"});
  // The lots of the first run, the ignored one included, must be recognised and not counted as
  // new. The leading space keeps " 10 new," from matching.
  EXPECT_NE(second.out.find(" 0 new,"), std::string::npos) << second.out;
  const auto setAside = Products("not interesting");
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(setAside.front()[0], id);
  // The ignored lot still appears in the unfiltered list, so the count stays as it was.
  EXPECT_EQ(Products().size(), products.size());

  const ProcessResult listed = MustSucceed({"list", "--format", "csv"});
  EXPECT_NE(listed.out.find("guitars," + site + ","), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find(",never,"), std::string::npos) << listed.out;
}

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at zero, so the system picks a free one at bind and getsockname has to read
    // it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing gives the port back, so the object has to outlive the runs that count on being
  // refused.
  ~RefusingPort() { ::close(socket_); }
  int Port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

TEST(KorrinSiteFailureTest, ASearchThatCannotReachItsSiteFailsAndSaysWhy) {
  if (!std::filesystem::exists(BinaryFolder() / "korrin_yh.so")) GTEST_SKIP() << "korrin_yh.so is not built yet";
  TemporaryFolder folder;
  RefusingPort refusing;
  const Environment environment{{"HOME", (folder.Path() / "home").string()},
                                {"KORRIN_STORE", (folder.Path() / "searches.xml").string()},
                                {"http_proxy", "http://127.0.0.1:" + std::to_string(refusing.Port())}};
  // Adding a search must succeed although the proxy refuses connections; only the run may fail.
  ASSERT_EQ(RunKorrin({"add", "guitars", "--site", "korrin_yh", "--set", "query=guitar"}, environment).exitCode, 0);
  const ProcessResult run = RunKorrin({"run", "guitars"}, environment);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "guitars: failed, total 0\n");
  // The plug-in's own message box, then the host's summary.
  EXPECT_EQ(run.err.find("korrin_yh: "), 0u) << run.err;
  EXPECT_NE(run.err.find("korrin: search \"guitars\" failed: "), std::string::npos) << run.err;
}

TEST(KorrinDemoTest, RunsEverySiteTwiceAndShowsWhatChanged) {
  if (!std::filesystem::exists(BinaryFolder() / "korrin-demo-site")) GTEST_SKIP() << "no korrin-demo-site yet";
  TemporaryFolder folder;
  const auto store = folder.Path() / "demo.xml";
  const ProcessResult demo =
      RunKorrin({"--store", store.string(), "demo", "--seed", "3"},
                {{"HOME", (folder.Path() / "home").string()}, {"KORRIN_PLUGIN_PATH", BinaryFolder().string()}});
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  EXPECT_EQ(demo.err, "");
  // The lines are looked up from this heading onwards, so a summary of the first run cannot stand
  // in for one of the second.
  const auto second = demo.out.find("Second run:\n");
  ASSERT_NE(second, std::string::npos) << demo.out;
  for (const char* site : {"korrin_us", "korrin_uk", "korrin_au", "korrin_yh"}) {
    const auto line = demo.out.find(std::string(" (") + site + "): total ", second);
    ASSERT_NE(line, std::string::npos) << site << "\n" << demo.out;
    // The site's clock moved on: some lots end, others are seen again.
    const std::string summary = demo.out.substr(line, demo.out.find('\n', line) - line);
    // The leading space makes this match a count of exactly zero; " 10 updated" does not contain
    // it.
    EXPECT_EQ(summary.find(" 0 updated"), std::string::npos) << summary;
    EXPECT_EQ(summary.find(" 0 closed"), std::string::npos) << summary;
  }
  EXPECT_TRUE(std::filesystem::exists(store));
  // The store is the demo's own: a second demo refuses to overwrite it.
  EXPECT_EQ(RunKorrin({"--store", store.string(), "demo"}, {{"HOME", (folder.Path() / "home").string()}}).exitCode, 2);
}

// The last argument names each test after its site. The underscore in "korrin_yh" is allowed in
// such names, while a dot as in "eBay.com" is not.
INSTANTIATE_TEST_SUITE_P(Sites, KorrinSiteTest,
                         ::testing::Values(SiteCase{"korrin_yh", "Yahoo!"}, SiteCase{"korrin_us", "eBay.com"},
                                           SiteCase{"korrin_uk", "eBay.co.uk"}, SiteCase{"korrin_au", "eBay.com.au"}),
                         [](const auto& info) { return std::string(info.param.site); });

}  // namespace
}  // namespace korrin::host::testing
