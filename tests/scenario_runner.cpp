// Whole-plugin scenarios: each file of tests/scenarios/ loads a deliverable's
// shared library the way a host does, runs its exports against a fixture
// server that answers as the sites' proxy, and compares what the plug-in asked
// for, wrote, showed and returned with what the file expects. The file format
// is described in tests/scenarios/README.md.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/com/com_object.h"
#include "platform/com/faults.h"
#include "platform/com/hresult.h"
#include "platform/system/code_page.h"
#include "platform/system/message_box.h"
#include "platform/xml/host_document.h"
#include "plugin/exports.h"
#include "tests/fixture_server.h"

namespace {

namespace fs = std::filesystem;
using korrin::fixture::FixtureAnswer;
using korrin::fixture::FixtureServer;
using korrin::fixture::ScopedProxyEnvironment;
using korrin::platform::LiveComObjects;
using korrin::platform::RecordingMessageSink;
using korrin::platform::xml::HostDocument;

// ---------------------------------------------------------------------------
// The plug-in, loaded once per deliverable and kept for the whole run, as a
// host keeps it.

class LoadedPlugin {
 public:
  explicit LoadedPlugin(const std::string& deliverable) {
    const std::string path = std::string(KORRIN_PLUGIN_DIR) + "/" + deliverable + ".so";
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      error_ = dlerror();
      return;
    }
    getAuctionName_ = Symbol<GetAuctionNameFn>("GetAuctionName");
    getAuctionResults_ = Symbol<GetAuctionResultsFn>("GetAuctionResults");
    getLotURL_ = Symbol<GetLotURLFn>("GetLotURL");
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // Empty when the library and all its exports were found.
  const std::string& Error() const { return error_; }
  GetAuctionNameFn GetAuctionName() const { return getAuctionName_; }
  GetAuctionResultsFn GetAuctionResults() const { return getAuctionResults_; }
  GetLotURLFn GetLotURL() const { return getLotURL_; }

 private:
  template <class Function>
  Function Symbol(const char* name) {
    void* address = dlsym(handle_, name);
    if (!address) error_ += std::string("no export ") + name + "; ";
    return reinterpret_cast<Function>(address);
  }

  void* handle_ = nullptr;
  std::string error_;
  GetAuctionNameFn getAuctionName_ = nullptr;
  GetAuctionResultsFn getAuctionResults_ = nullptr;
  GetLotURLFn getLotURL_ = nullptr;
};

const LoadedPlugin& Plugin(const std::string& deliverable) {
  static std::map<std::string, std::unique_ptr<LoadedPlugin>> loaded;
  auto& plugin = loaded[deliverable];
  if (!plugin) plugin = std::make_unique<LoadedPlugin>(deliverable);
  return *plugin;
}

// ---------------------------------------------------------------------------
// Reading the scenario file.

std::string Attribute(pugi::xml_node node, const char* name, const char* fallback = "") {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? attribute.value() : fallback;
}

std::uint32_t UnsignedAttribute(pugi::xml_node node, const char* name, std::uint32_t fallback = 0) {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? static_cast<std::uint32_t>(std::stoul(attribute.value())) : fallback;
}

bool IsMissing(pugi::xml_node node, const char* name) { return Attribute(node, name) == "missing"; }

// The element's own text (its text and CDATA children, joined).
std::string OwnText(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

std::vector<std::string> ChildTexts(pugi::xml_node parent, const char* name) {
  std::vector<std::string> texts;
  for (pugi::xml_node child : parent.children(name)) texts.push_back(OwnText(child));
  return texts;
}

// Element names and texts in document order, one line per element, indented by
// depth; an element with child elements shows no text of its own.
void AppendCanonical(pugi::xml_node node, int depth, std::string* out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
    out->append(child.name());
    if (!child.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }))
      out->append(" \"" + OwnText(child) + "\"");
    out->append("\n");
    AppendCanonical(child, depth + 1, out);
  }
}

std::string Canonical(pugi::xml_node node) {
  std::string out;
  AppendCanonical(node, 0, &out);
  return out;
}

HRESULT StatusCode(const std::string& text) {
  static const std::map<std::string, HRESULT> kNames{
      {"E_FAIL", E_FAIL}, {"E_OUTOFMEMORY", E_OUTOFMEMORY}, {"E_NOINTERFACE", E_NOINTERFACE},
      {"E_ACCESSDENIED", E_ACCESSDENIED}, {"E_INVALIDARG", E_INVALIDARG}, {"E_UNEXPECTED", E_UNEXPECTED},
  };
  const auto named = kNames.find(text);
  if (named != kNames.end()) return named->second;
  return static_cast<HRESULT>(std::stoul(text, nullptr, 0));
}

// Platform failures a step arms for its call (<fail operation= code= skip= times=/>).
class ArmedFailures {
 public:
  explicit ArmedFailures(pugi::xml_node step) {
    for (pugi::xml_node fail : step.children("fail")) {
      korrin::platform::FailOperation(Attribute(fail, "operation"), StatusCode(Attribute(fail, "code", "E_FAIL")),
                                      UnsignedAttribute(fail, "skip"), UnsignedAttribute(fail, "times"));
      armed_ = true;
    }
  }
  ~ArmedFailures() {
    if (armed_) korrin::platform::ClearFailures();
  }
  ArmedFailures(const ArmedFailures&) = delete;
  ArmedFailures& operator=(const ArmedFailures&) = delete;

 private:
  bool armed_ = false;
};

FixtureAnswer AnswerOf(pugi::xml_node page) {
  FixtureAnswer answer;
  answer.status = static_cast<int>(UnsignedAttribute(page, "status", 200));
  for (pugi::xml_node header : page.children("header"))
    answer.headers.emplace_back(Attribute(header, "name"), Attribute(header, "value"));
  answer.body = OwnText(page.child("body"));
  return answer;
}

// Scripts the step's pages: several pages for one address are answered in order.
void ScriptPages(pugi::xml_node step, FixtureServer* server) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<FixtureAnswer>> answers;
  for (pugi::xml_node page : step.child("pages").children("page")) {
    const std::string address = Attribute(page, "address");
    if (!answers.count(address)) order.push_back(address);
    answers[address].push_back(AnswerOf(page));
  }
  for (const std::string& address : order) {
    if (answers[address].size() == 1)
      server->Script(address, answers[address].front());
    else
      server->ScriptSequence(address, answers[address]);
  }
}

// ---------------------------------------------------------------------------
// The host's side: one searches document per scenario, as the host keeps it.

class HostSearch {
 public:
  explicit HostSearch(pugi::xml_node scenario) {
    pugi::xml_node search = document_.Native().append_child("korrin").append_child("search");
    search.append_attribute("name") = "scenario";
    search.append_attribute("site") = Attribute(scenario, "deliverable").c_str();
    criteria_ = search.append_child("criteria");
    results_ = search.append_child("results");
    for (pugi::xml_node child : scenario.child("criteria").children()) criteria_.append_copy(child);
    for (pugi::xml_node child : scenario.child("results").children()) results_.append_copy(child);
  }

  HostDocument& Document() { return document_; }
  pugi::xml_node Criteria() const { return criteria_; }
  pugi::xml_node Results() const { return results_; }

 private:
  HostDocument document_;
  pugi::xml_node criteria_;
  pugi::xml_node results_;
};

// ---------------------------------------------------------------------------
// The steps.

void RunSearchStep(const std::string& deliverable, pugi::xml_node step, HostSearch* host) {
  const LoadedPlugin& plugin = Plugin(deliverable);
  FixtureServer server;
  ScriptPages(step, &server);
  ScopedProxyEnvironment proxy(server);

  std::uint32_t result = 0;
  std::vector<korrin::platform::MessageBoxRequest> messages;
  {
    ComPtr<IXMLDOMNode> criteria = host->Document().Node(host->Criteria());
    ComPtr<IXMLDOMNode> results = host->Document().Node(host->Results());
    const std::size_t liveBefore = LiveComObjects();
    RecordingMessageSink sink;
    {
      ArmedFailures failures(step);
      result = plugin.GetAuctionResults()(IsMissing(step, "criteria") ? nullptr : criteria.Get(),
                                          IsMissing(step, "results") ? nullptr : results.Get(),
                                          UnsignedAttribute(step, "first"), UnsignedAttribute(step, "count"));
    }
    messages = sink.Messages();
    EXPECT_EQ(LiveComObjects(), liveBefore) << "the search kept platform objects alive";
  }

  const pugi::xml_node expect = step.child("expect");
  EXPECT_EQ(result, UnsignedAttribute(expect, "result")) << "the found total returned";

  std::vector<std::string> requested;
  for (const auto& request : server.Requests()) requested.push_back(request.target);
  EXPECT_EQ(requested, ChildTexts(expect.child("requests"), "request")) << "the addresses requested, in order";

  std::vector<std::string> texts;
  for (const auto& message : messages) {
    texts.push_back(message.text);
    EXPECT_EQ(message.title, deliverable) << "a search's messages carry the plug-in's name";
  }
  EXPECT_EQ(texts, ChildTexts(expect.child("messages"), "message")) << "the messages shown";

  if (const pugi::xml_node results = expect.child("results")) {
    EXPECT_EQ(Canonical(host->Results()), Canonical(results)) << "the results node after the search";
  }
}

void RunLotUrlStep(const std::string& deliverable, pugi::xml_node step) {
  const LoadedPlugin& plugin = Plugin(deliverable);
  HostDocument productDocument;
  pugi::xml_node product = productDocument.Native().append_copy(step.child("product"));

  constexpr char kUntouched = '#';
  constexpr std::size_t kGuardBytes = 16;
  const std::uint32_t capacity = UnsignedAttribute(step, "capacity");
  std::vector<char> buffer(capacity + kGuardBytes, kUntouched);
  std::uint32_t length = capacity;

  bool result = false;
  std::vector<std::string> texts;
  {
    ComPtr<IXMLDOMNode> node = product ? productDocument.Node(product) : ComPtr<IXMLDOMNode>();
    const std::size_t liveBefore = LiveComObjects();
    RecordingMessageSink sink;
    result = plugin.GetLotURL()(IsMissing(step, "product") ? nullptr : node.Get(),
                                IsMissing(step, "buffer") ? nullptr : buffer.data(), &length);
    texts = sink.Texts();
    EXPECT_EQ(LiveComObjects(), liveBefore) << "GetLotURL kept platform objects alive";
  }

  const pugi::xml_node expect = step.child("expect");
  EXPECT_EQ(result, Attribute(expect, "result") == "true");
  EXPECT_EQ(length, UnsignedAttribute(expect, "length")) << "the length written back";
  const std::string expectedBuffer = Attribute(expect, "buffer", "untouched");
  if (expectedBuffer == "untouched") {
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == kUntouched; }))
        << "the buffer was written";
  } else {
    EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), expectedBuffer);
  }
  EXPECT_TRUE(std::all_of(buffer.begin() + capacity, buffer.end(), [](char c) { return c == kUntouched; }))
      << "written past the capacity";
  EXPECT_EQ(texts, ChildTexts(expect, "message")) << "the messages shown";
}

void RunAuctionNameStep(const std::string& deliverable, pugi::xml_node step) {
  const LoadedPlugin& plugin = Plugin(deliverable);
  constexpr char kUntouched = '#';
  constexpr std::size_t kGuardBytes = 16;
  const std::uint32_t capacity = UnsignedAttribute(step, "capacity");
  std::vector<char> buffer(capacity + kGuardBytes, kUntouched);
  std::uint32_t length = capacity;
  RecordingMessageSink sink;
  plugin.GetAuctionName()(IsMissing(step, "buffer") ? nullptr : buffer.data(), &length);

  const pugi::xml_node expect = step.child("expect");
  EXPECT_EQ(length, UnsignedAttribute(expect, "length", capacity)) << "the length written back";
  if (!IsMissing(step, "buffer")) {
    EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), Attribute(expect, "buffer"));
    EXPECT_TRUE(std::all_of(buffer.begin() + capacity, buffer.end(), [](char c) { return c == kUntouched; }))
        << "written past the capacity";
  }
  EXPECT_EQ(sink.Texts(), ChildTexts(expect, "message")) << "the messages shown";
}

// ---------------------------------------------------------------------------
// One test per scenario file.

std::vector<fs::path> ScenarioFiles() {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(KORRIN_SCENARIO_DIR, error))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ScenarioTest : public testing::TestWithParam<fs::path> {
 protected:
  static void SetUpTestSuite() {
    // The scenario files are UTF-8; the plug-ins' 8-bit text is too, whatever
    // the locale of the machine running the tests.
    korrin::platform::OverrideAnsiCodePage("UTF-8");
    setenv("KORRIN_INET_TIMEOUT_SECONDS", "10", 1);
  }
  static void TearDownTestSuite() { korrin::platform::OverrideAnsiCodePage(""); }
};

TEST_P(ScenarioTest, BehavesAsTheFileExpects) {
  pugi::xml_document file;
  const pugi::xml_parse_result parsed = file.load_file(GetParam().c_str());
  ASSERT_TRUE(parsed) << GetParam() << ": " << parsed.description() << " at offset " << parsed.offset;
  const pugi::xml_node scenario = file.child("scenario");
  ASSERT_TRUE(scenario) << "no <scenario> element";
  const std::string deliverable = Attribute(scenario, "deliverable");
  ASSERT_TRUE(Plugin(deliverable).Error().empty()) << deliverable << ": " << Plugin(deliverable).Error();

  HostSearch host(scenario);
  int stepNumber = 0;
  for (pugi::xml_node step : scenario.children()) {
    const std::string kind = step.name();
    if (kind != "search" && kind != "lot_url" && kind != "auction_name") continue;
    ++stepNumber;
    SCOPED_TRACE("step " + std::to_string(stepNumber) + " (" + kind + "): " + Attribute(step, "about"));
    if (kind == "search")
      RunSearchStep(deliverable, step, &host);
    else if (kind == "lot_url")
      RunLotUrlStep(deliverable, step);
    else
      RunAuctionNameStep(deliverable, step);
  }
  EXPECT_GT(stepNumber, 0) << "the scenario has no steps";
}

INSTANTIATE_TEST_SUITE_P(Files, ScenarioTest, testing::ValuesIn(ScenarioFiles()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
