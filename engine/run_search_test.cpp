/*
 * Runs whole searches through RunSearch: criteria, address, fetch, parse, merge into the results
 * node, and the total at the end. Each test scripts pages by their skip value, which is the record
 * counter when the address is built, so the list of requested targets shows how the counter moved.
 * The results document starts with two known products, whose statuses tell whether the closing
 * step ran. The total is checked after failures too, since RunSearch writes it on those paths as
 * well.
 */
#include <gtest/gtest.h>

#include "engine/engine_test_support.h"
#include "engine/search_failure.h"

namespace {

using Texts = std::vector<std::string>;

class RunSearchTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Replaces the empty document of the base class. The closing step turns "new" into "closed"
    // but leaves "not interesting" alone, so the pair shows both effects.
    Load(
        "<search><criteria/><results>"
        "<product><id>old</id><status>new</status></product>"
        "<product><id>aside</id><status>not interesting</status></product>"
        "</results></search>");
  }
  TestSite site_;
};

TEST_F(RunSearchTest, UnreadableCriteriaFetchNothingAndWriteATotalOfZero) {
  site_.criteriaReadable = false;
  EXPECT_EQ(Search(site_, 0, 200), 0u);
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(Statuses(), (Texts{"new", "not interesting"}));
  EXPECT_EQ(Text("/search/results/total"), "0");
}

// The failed fetch gives empty text, so closing and parsing are skipped. The site count is still
// 0, and the counter 0 has reached the smaller of 0 and 200, which ends the loop without a retry.
TEST_F(RunSearchTest, AFailedFirstFetchEndsTheSearchWithoutClosingProducts) {
  korrin::fixture::FixtureAnswer broken = Page(std::string(4000, 'x'));
  broken.resetAfterBytes = 10;
  server_.ScriptFallback(broken);
  EXPECT_EQ(Search(site_, 0, 200), 0u);
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(Statuses(), (Texts{"new", "not interesting"}));
  EXPECT_EQ(Text("/search/results/total"), "0");
}

// The counter goes 0, 100, 200, 250 and stops at the smaller of the site count 250 and the limit
// 1000.
TEST_F(RunSearchTest, PagesUntilTheCounterReachesTheSiteCount) {
  server_.Script(SkipAddress(0), Page(TestResultsPage(250, Ids(0, 100))));
  server_.Script(SkipAddress(100), Page(TestResultsPage(250, Ids(100, 200))));
  server_.Script(SkipAddress(200), Page(TestResultsPage(250, Ids(200, 250))));
  EXPECT_EQ(Search(site_, 0, 1000), 250u);
  EXPECT_EQ(RequestedTargets(), (Texts{SkipAddress(0), SkipAddress(100), SkipAddress(200)}));
  EXPECT_EQ(site_.RecordsSeen(), 250u);
  EXPECT_EQ(host_.Native().select_nodes("/search/results/product[status='new']").size(), 250u);
  // The old product still comes first and is closed, so the 250 products counted as new all come
  // from the pages.
  EXPECT_EQ(Statuses().front(), "closed");
  EXPECT_EQ(Text("/search/results/total"), "250");
  EXPECT_TRUE(messages_.Messages().empty());
}

struct OnePageCase {
  const char* name;
  std::uint32_t first;
  std::uint32_t count;
  std::uint32_t siteCount;
  // Lots added to the two products that the document already holds.
  std::size_t lotsMerged;
};

class OnePageSearchTest : public RunSearchTest, public ::testing::WithParamInterface<OnePageCase> {};

TEST_P(OnePageSearchTest, FetchesOnePageAndClosesTheKnownProductsFirst) {
  const auto& c = GetParam();
  server_.Script(SkipAddress(c.first), Page(TestResultsPage(c.siteCount, Ids(0, 10))));
  EXPECT_EQ(Search(site_, c.first, c.count), c.siteCount);
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(host_.Native().select_nodes("/search/results/product").size(), 2 + c.lotsMerged);
  EXPECT_EQ(Statuses()[0], "closed");
  EXPECT_EQ(Statuses()[1], "not interesting");
  EXPECT_EQ(Text("/search/results/total"), std::to_string(c.siteCount));
}

// In each case the counter has reached the smaller of site count and limit after one page. For
// SiteCountBelowFirst the limit is 50 + 10 = 60, but the site count 20 is smaller and the counter
// starts at 50, so the search stops although ten lots were merged.
INSTANTIATE_TEST_SUITE_P(Limits, OnePageSearchTest,
                         ::testing::Values(OnePageCase{"CountOfZero", 0, 0, 40, 0},
                                           OnePageCase{"SiteCountBelowFirst", 50, 10, 20, 10},
                                           // first + count wraps to a record limit of 0
                                           OnePageCase{"WrappedLimit", 1, 4294967295u, 40, 0},
                                           OnePageCase{"AllOnOnePage", 0, 200, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Products are closed before the page is parsed, so they stay closed when the parser fails. The
// site count was not read, hence the total of 0.
TEST_F(RunSearchTest, AParserThatCannotBeSetUpIsReportedAfterProductsAreClosed) {
  server_.ScriptFallback(Page(TestResultsPage(5, Ids(0, 5))));
  korrin::platform::FailOperation("CoCreateInstance:HTMLDocument", E_OUTOFMEMORY);
  EXPECT_EQ(Search(site_, 0, 200), 0u);
  EXPECT_EQ(messages_.Texts(), Texts{"Can't init HTML parsing!"});
  EXPECT_EQ(messages_.Messages()[0].type, MB_ICONERROR);
  EXPECT_EQ(Statuses(), (Texts{"closed", "not interesting"}));
  EXPECT_EQ(Text("/search/results/total"), "0");
}

// The site count of 150 comes from the first page and outlives the failure on the second, so the
// total exceeds the 100 lots merged.
TEST_F(RunSearchTest, AParseFailureOnTheSecondPageKeepsTheFirstPagesLots) {
  server_.Script(SkipAddress(0), Page(TestResultsPage(150, Ids(0, 100))));
  server_.Script(SkipAddress(100), Page(TestResultsPage(150, Ids(100, 150))));
  korrin::platform::FailOperation("IMarkupServices::ParseString", E_FAIL, 1, 1);
  EXPECT_EQ(Search(site_, 0, 200), 150u);
  EXPECT_EQ(messages_.Texts(), Texts{"Search Page parsing error!"});
  EXPECT_EQ(host_.Native().select_nodes("/search/results/product[status='new']").size(), 100u);
  EXPECT_EQ(Text("/search/results/total"), "150");
}

// A text failure passes through ParsePage unchanged, while a status failure is turned into the
// general parsing message there. Both leave the paging loop, and the count already read from the
// page is still returned.
TEST_F(RunSearchTest, FailuresRaisedByAHookEndTheSearch) {
  struct HookFailure {
    std::function<void()> raise;
    const char* shown;
  };
  for (const HookFailure& failure : {HookFailure{[] { throw TextFailure("Site says no!"); }, "Site says no!"},
                                     HookFailure{[] { throw StatusFailure(E_FAIL); }, "Search Page parsing error!"}}) {
    server_.ScriptFallback(Page(TestResultsPage(500, Ids(0, 100))));
    TestSite site;
    site.afterPage = failure.raise;
    messages_.Clear();
    EXPECT_EQ(Search(site, 0, 1000), 500u);
    EXPECT_EQ(messages_.Texts(), Texts{failure.shown});
  }
  EXPECT_EQ(server_.Requests().size(), 2u) << "each search stopped after its first page";
}

// The first fetch and two repeats leave the counter at 0; the third pass without progress raises
// the repeat count to 3, above the bound of 2.
TEST_F(RunSearchTest, APageThatAcceptsNoRowIsFetchedTwiceMoreThenTheSearchStops) {
  server_.ScriptFallback(Page(TestResultsPage(500, {})));
  EXPECT_EQ(Search(site_, 0, 200), 500u);
  EXPECT_EQ(RequestedTargets(), (Texts{SkipAddress(0), SkipAddress(0), SkipAddress(0)}));
  EXPECT_EQ(messages_.Texts(), Texts{"Search stopped early: the site sent no more results!"});
  EXPECT_EQ(Text("/search/results/total"), "500");
}

// An empty page is not parsed, so the counter stays at 100 and the same bound applies: one fetch
// and two repeats of that address.
TEST_F(RunSearchTest, AnEmptyLaterPageCountsTowardsTheBound) {
  server_.Script(SkipAddress(0), Page(TestResultsPage(500, Ids(0, 100))));
  server_.Script(SkipAddress(100), Page("", 200));
  EXPECT_EQ(Search(site_, 0, 200), 500u);
  EXPECT_EQ(RequestedTargets(), (Texts{SkipAddress(0), SkipAddress(100), SkipAddress(100), SkipAddress(100)}));
  EXPECT_EQ(messages_.Texts(), Texts{"Search stopped early: the site sent no more results!"});
}

TEST_F(RunSearchTest, APageIsParsedOnlyUpToAZeroByte) {
  std::string page = TestResultsPage(3, Ids(0, 1));
  // The explicit length of 1 is needed because a string built from the bare literal would be
  // empty.
  page.insert(page.find("</table>"), std::string("\0", 1) + "<tr><td>item hidden</td></tr>");
  server_.ScriptFallback(Page(page));
  EXPECT_EQ(Search(site_, 0, 200), 3u);
  EXPECT_EQ(host_.Native().select_nodes("/search/results/product[id='hidden']").size(), 0u);
  // The site count of 3 is more than the one visible row, so the page is fetched again, yet
  // product 0 appears once.
  EXPECT_EQ(host_.Native().select_nodes("/search/results/product[id='0']").size(), 1u);
}

}  // namespace
