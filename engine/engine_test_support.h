// What every engine test needs beyond a host document (with criteria and
// results nodes) and the COM reference check: a fixture server reached as the
// proxy and a recording message sink.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/test_site.h"
#include "platform/system/message_box.h"
#include "results/results_test_support.h"
#include "tests/fixture_server.h"

// Server, proxy setting and message sink are members, so each test gets a new set. A test scripts
// answers on the server, runs the site code, then compares the requests, messages and results
// document.
class EngineTest : public HostDocumentTest {
 protected:
  EngineTest() : proxy_(server_) {}

  void SetUp() override {
    // The last argument replaces a value already in the environment, so a timeout set outside does
    // not apply here.
    setenv("KORRIN_INET_TIMEOUT_SECONDS", "5", 1);
    HostDocumentTest::SetUp();
    Load("<search><criteria/><results/></search>");
  }

  std::string Text(const char* path) { return host_.Native().select_node(path).node().text().get(); }
  std::vector<std::string> Statuses() {
    std::vector<std::string> out;
    for (auto node : host_.Native().select_nodes("/search/results/product/status"))
      out.push_back(node.node().text().get());
    return out;
  }
  std::vector<std::string> RequestedTargets() {
    std::vector<std::string> out;
    for (const auto& request : server_.Requests()) out.push_back(request.target);
    return out;
  }

  std::uint32_t Search(TestSite& site, std::uint32_t first, std::uint32_t count) {
    return site.RunSearch(NodeAt("/search/criteria").Get(), NodeAt("/search/results").Get(), first, count);
  }

  static korrin::fixture::FixtureAnswer Page(std::string body, int status = 200) {
    korrin::fixture::FixtureAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
  }
  static std::string SkipAddress(std::uint32_t skip) { return "http://test.site/results?skip=" + std::to_string(skip); }
  // The upper end is left out: Ids(0, 3) gives "0", "1", "2", and equal ends give an empty list.
  static std::vector<std::string> Ids(int from, int to) {
    std::vector<std::string> ids;
    for (int i = from; i < to; ++i) ids.push_back(std::to_string(i));
    return ids;
  }

  // Declared before the proxy setting, which is built from it: members are constructed in this
  // order and destroyed in reverse, so the server outlives the setting.
  korrin::fixture::FixtureServer server_;
  korrin::fixture::ScopedProxyEnvironment proxy_;
  korrin::platform::RecordingMessageSink messages_;
};
