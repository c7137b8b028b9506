/*
 * Checks the parser's set-up and tear-down, then the path from a fetched options page through
 * ParsePage to the site's hook. Failures are injected by operation name, to show which message
 * each stage of the parse gives.
 */
#include <gtest/gtest.h>

#include "engine/engine_test_support.h"

namespace {

using Texts = std::vector<std::string>;

class HtmlParseStepTest : public EngineTest {
 protected:
  TestSite site_;
};

// InitHtmlParser releases the old handles before it creates new ones, and releasing empty handles
// does nothing, so both calls may be repeated.
TEST_F(HtmlParseStepTest, InitAndReleaseLeaveNoReference) {
  EXPECT_TRUE(site_.InitHtmlParser());
  EXPECT_TRUE(site_.InitHtmlParser()) << "a second init replaces the handles";
  site_.ReleaseHtmlParser();
  site_.ReleaseHtmlParser();
}

// The three operations fail at successive stages: before a document exists, before the markup
// services are stored, and after they are stored.
TEST_F(HtmlParseStepTest, InitFailsWhenAnyStepFails) {
  for (const char* operation :
       {"CoCreateInstance:HTMLDocument", "IPersistStreamInit::InitNew", "IMarkupServices::CreateMarkupPointer"}) {
    korrin::platform::ScopedFailure failure(operation, E_FAIL);
    EXPECT_FALSE(site_.InitHtmlParser()) << operation;
    site_.ReleaseHtmlParser();
  }
}

// The option tags are left unclosed and differ in case, so the texts come out right only after
// real HTML parsing.
TEST_F(HtmlParseStepTest, LoadSearchOptionsHandsTheOptionsPageToTheHook) {
  server_.Script("http://test.site/options",
                 Page("<select name=a><option>One<option>Two</select><SELECT><OPTION>Three</SELECT>"));
  site_.LoadSearchOptions("http://test.site/options", nullptr);
  EXPECT_EQ(site_.optionTexts, (Texts{"One", "Two", "Three"}));
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(HtmlParseStepTest, AnOptionsPageThatCannotBeFetchedStillGivesAnEmptyDocument) {
  server_.Script("http://test.site/options", Page("", 200));
  site_.LoadSearchOptions("http://test.site/options", nullptr);
  // The hook runs once even for empty text: LoadSearchOptions, unlike RunSearch, does not skip an
  // empty page.
  EXPECT_EQ(site_.optionReads, 1);
  EXPECT_TRUE(site_.optionDocumentPresent);
  EXPECT_TRUE(site_.optionTexts.empty());
}

TEST_F(HtmlParseStepTest, OptionsLoadFailuresAreShown) {
  struct Case {
    const char* operation;
    const char* shown;
  };
  server_.ScriptFallback(Page("<option>x</option>"));
  for (const Case& c : {Case{"CoCreateInstance:HTMLDocument", "Can't init HTML parsing!"},
                        Case{"IMarkupServices::ParseString", "Search Page parsing error!"},
                        Case{"IMarkupContainer::QueryInterface", "Search Page parsing error!"}}) {
    // The failure object lives for one pass of the loop, so the cases do not add up.
    korrin::platform::ScopedFailure failure(c.operation, E_FAIL);
    messages_.Clear();
    site_.LoadSearchOptions("http://test.site/options", nullptr);
    EXPECT_EQ(messages_.Texts(), Texts{c.shown}) << c.operation;
  }
}

}  // namespace
