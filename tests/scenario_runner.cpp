// Whole-plugin scenarios: each file of tests/scenarios/ loads a deliverable's
// shared library the way a host does, runs its exports against a fixture
// server that answers as the sites' proxy, and compares what the plug-in asked
// for, wrote, showed and returned with what the file expects. The file format
// is described in tests/scenarios/README.md.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/faults.h"
#include "platform/com/hresult.h"
#include "platform/system/code_page.h"
#include "platform/system/message_box.h"
#include "platform/xml/host_document.h"
#include "plugin/exports.h"
#include "tests/fixture_server.h"
#include "tests/loaded_plugin.h"
#include "tests/scenario_file.h"

namespace {

namespace fs = std::filesystem;
using korrin::fixture::FixtureAnswer;
using korrin::fixture::FixtureServer;
using korrin::fixture::ScopedProxyEnvironment;
using korrin::platform::LiveComObjects;
using korrin::platform::RecordingMessageSink;
using korrin::platform::xml::HostDocument;
using namespace korrin::scenario;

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
    // Copies only the children, so a scenario without this element starts with an empty node.
    for (pugi::xml_node child : scenario.child("criteria").children()) criteria_.append_copy(child);
    for (pugi::xml_node child : scenario.child("results").children()) results_.append_copy(child);
  }

  HostDocument& Document() { return document_; }
  pugi::xml_node Criteria() const { return criteria_; }
  pugi::xml_node Results() const { return results_; }

 private:
  // Owns the tree. The two nodes below are mere handles into it and are valid only as long as it
  // lives.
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
  // Declared after the server, so the variables are restored before the server they point at
  // stops.
  ScopedProxyEnvironment proxy(server);

  std::uint32_t result = 0;
  // Declared outside the block because the sink that collects the messages ends with it.
  std::vector<korrin::platform::MessageBoxRequest> messages;
  {
    ComPtr<IXMLDOMNode> criteria = host->Document().Node(host->Criteria());
    ComPtr<IXMLDOMNode> results = host->Document().Node(host->Results());
    // Counted after both node wrappers exist, so they belong to the baseline and a difference
    // comes from the call.
    const std::size_t liveBefore = LiveComObjects();
    RecordingMessageSink sink;
    {
      // Armed for the call alone: wrapping the nodes before it and the checks after it run without
      // injected failures.
      ArmedFailures failures(step);
      result = plugin.GetAuctionResults()(IsMissing(step, "criteria") ? nullptr : criteria.Get(),
                                          IsMissing(step, "results") ? nullptr : results.Get(),
                                          UnsignedAttribute(step, "first"), UnsignedAttribute(step, "count"));
    }
    messages = sink.Messages();
    // Checked while the wrappers are still held, so a count that is too low, from an object
    // released once too often, fails as well.
    EXPECT_EQ(LiveComObjects(), liveBefore) << "the search kept platform objects alive";
  }

  const pugi::xml_node expect = step.child("expect");
  // A file that leaves the result out expects 0.
  EXPECT_EQ(result, UnsignedAttribute(expect, "result")) << "the found total returned";

  std::vector<std::string> requested;
  for (const auto& request : server.Requests()) requested.push_back(request.target);
  // Compares the full lists, so an extra, missing or reordered request fails; a step that lists
  // none expects none.
  EXPECT_EQ(requested, ChildTexts(expect.child("requests"), "request")) << "the addresses requested, in order";

  std::vector<std::string> texts;
  for (const auto& message : messages) {
    texts.push_back(message.text);
    EXPECT_EQ(message.title, deliverable) << "a search's messages carry the plug-in's name";
  }
  EXPECT_EQ(texts, ChildTexts(expect.child("messages"), "message")) << "the messages shown";

  // Compared only when the file gives a results element. The node carries over between steps, so
  // it also holds what earlier searches left there.
  if (const pugi::xml_node results = expect.child("results")) {
    EXPECT_EQ(Canonical(host->Results()), Canonical(results)) << "the results node after the search";
  }
}

void RunLotUrlStep(const std::string& deliverable, pugi::xml_node step) {
  const LoadedPlugin& plugin = Plugin(deliverable);
  HostDocument productDocument;
  // Without a product element the copy yields a null node, and the call below then gets a null
  // pointer even if the step does not say "missing".
  pugi::xml_node product = productDocument.Native().append_copy(step.child("product"));

  constexpr char kUntouched = '#';
  constexpr std::size_t kGuardBytes = 16;
  const std::uint32_t capacity = UnsignedAttribute(step, "capacity");
  // Holds 16 bytes more than the plug-in is told about, all filled with the marker. A capacity of
  // 8 gives 24 bytes, and a changed byte from index 8 on shows an overrun.
  std::vector<char> buffer(capacity + kGuardBytes, kUntouched);
  // Goes in as the capacity and comes back as the length the plug-in reports.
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
  // Anything but "true", a missing attribute included, expects false.
  EXPECT_EQ(result, Attribute(expect, "result") == "true");
  EXPECT_EQ(length, UnsignedAttribute(expect, "length")) << "the length written back";
  const std::string expectedBuffer = Attribute(expect, "buffer", "untouched");
  if (expectedBuffer == "untouched") {
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == kUntouched; }))
        << "the buffer was written";
  } else {
    // The bound keeps the read inside the buffer when no terminator was written. With capacity 4
    // and "abcd" unterminated, the text would run on through the sixteen markers and fail to
    // match.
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
  // Falls back to the capacity, so a file that gives no length expects the value to come back
  // unchanged; the lot URL step falls back to 0 instead.
  EXPECT_EQ(length, UnsignedAttribute(expect, "length", capacity)) << "the length written back";
  // With a null buffer the plug-in never saw this memory, so only the length and the messages are
  // checked.
  if (!IsMissing(step, "buffer")) {
    // A file without a buffer attribute expects empty text, which needs a terminator in the first
    // byte, as the markers would otherwise be read.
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
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(KORRIN_SCENARIO_DIR, error))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(files.begin(), files.end());
  return files;
}

class ScenarioTest : public testing::TestWithParam<fs::path> {
 protected:
  // Runs once before the first scenario, not once per file.
  static void SetUpTestSuite() {
    // The scenario files are UTF-8; the plug-ins' 8-bit text is too, whatever
    // the locale of the machine running the tests.
    korrin::platform::OverrideAnsiCodePage("UTF-8");
    // Replaces a value inherited from the caller's environment, so every run uses the same one.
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
  // The first call loads the library and the steps reuse it. Going on after an error would call
  // null function pointers.
  ASSERT_TRUE(Plugin(deliverable).Error().empty()) << deliverable << ": " << Plugin(deliverable).Error();

  // Shared by all steps of the file, so a second search starts from the results the first one
  // wrote.
  HostSearch host(scenario);
  int stepNumber = 0;
  for (pugi::xml_node step : scenario.children()) {
    const std::string kind = step.name();
    // Other elements, such as criteria and results, are passed over and do not count as steps.
    if (kind != "search" && kind != "lot_url" && kind != "auction_name") continue;
    ++stepNumber;
    // Adds the step to failures reported from inside the helper functions, whose own lines are the
    // same for each step.
    SCOPED_TRACE("step " + std::to_string(stepNumber) + " (" + kind + "): " + Attribute(step, "about"));
    if (kind == "search")
      RunSearchStep(deliverable, step, &host);
    else if (kind == "lot_url")
      RunLotUrlStep(deliverable, step);
    else
      RunAuctionNameStep(deliverable, step);
  }
  // Keeps a file whose elements were all passed over from counting as a success.
  EXPECT_GT(stepNumber, 0) << "the scenario has no steps";
}

INSTANTIATE_TEST_SUITE_P(Files, ScenarioTest, testing::ValuesIn(ScenarioFiles()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           // Test names may hold only letters, digits and underscores, and must be
                           // unique. A file a-b.xml becomes a_b, so a_b.xml beside it would clash.
                           std::string name = info.param.stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
