/*
 * Checks the search address that CYahooSite builds and the way criteria land in its parameter map.
 * Address cases go through QueryOf, which parses criteria XML, fills in the defaults, reads the
 * criteria, sets the record counter and returns what follows the fixed base. The other tests call
 * the adapter directly and look at the map or the address. The expected strings follow the map's
 * enumeration order, so a change to the default pairs can move pairs in them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "platform/com/faults.h"
#include "platform/system/code_page.h"
#include "platform/xml/host_document.h"
#include "sites/yahoo/yahoo_site.h"

namespace {

using korrin::platform::ScopedFailure;
using korrin::platform::xml::HostDocument;

constexpr const char* kBase = "http://search.auctions.yahoo.com/search/auc?sb=desc";
// The defaults that have a value, in the order the map enumerates them: apg is inserted last but
// comes first. The address leaves out pairs with an empty value, such as csz. The desc pair
// precedes this block, while auccat falls inside it.
constexpr const char* kDefaultPairs = "&apg=1&dist=25&alocale=0us&acc=us&adv=1";

class CounterYahooSite : public CYahooSite {
 public:
  void SetRecordsSeen(std::uint32_t value) { m_recordsSeen = value; }
};

// A criteria node of a host document, as a search receives it.
class CriteriaNode {
 public:
  // A parse error is recorded without stopping, because gtest's ASSERT macros cannot return from a
  // constructor.
  explicit CriteriaNode(const std::string& xml) {
    std::string error;
    EXPECT_TRUE(document_.Parse(xml, &error)) << error;
    node_ = document_.Node(document_.Native().document_element());
  }
  IXMLDOMNode* Get() const { return node_.Get(); }

 private:
  // Declared before the node, so the node is released while its document still exists.
  HostDocument document_;
  ComPtr<IXMLDOMNode> node_;
};

// The address a search sends for these criteria at this counter, after the base.
std::string QueryOf(const std::string& criteriaXml, std::uint32_t recordsSeen = 0) {
  CriteriaNode criteria(criteriaXml);
  CounterYahooSite site;
  // Must come before the read: the defaults would blank desc, auccat and the prices again.
  site.SetDefaultParams();
  EXPECT_TRUE(site.ReadCriteria(criteria.Get()));
  site.SetRecordsSeen(recordsSeen);
  const std::string address = site.BuildSearchURL();
  EXPECT_EQ(address.rfind(kBase, 0), 0u) << address;
  return address.substr(std::string(kBase).size());
}

// The text in what becomes the test name, so two cases must still differ once other characters
// turn into underscores.
struct AddressCase {
  const char* what;
  const char* criteria;
  std::uint32_t recordsSeen;
  std::string query;
};

class YahooAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(YahooAddressTest, GivesTheQueryPairsInMapOrder) {
  EXPECT_EQ(QueryOf(GetParam().criteria, GetParam().recordsSeen), GetParam().query);
}

// The counter is divided by 25 as an integer: 24 / 25 + 1 gives page 1, 25 and 49 give page 2, 50
// gives page 3. Elements named csz, apg or dist are not criterion names, so the defaults stand. A
// space becomes "+" only in desc; in a price it goes out as "%20".
const AddressCase kAddressCases[] = {
    {"no criteria", "<criteria/>", 0, kDefaultPairs},
    {"unknown elements only", "<criteria><csz>9</csz><apg>7</apg><dist>1</dist></criteria>", 0, kDefaultPairs},
    {"two words", "<criteria><query>digital camera</query></criteria>", 0,
     std::string("&desc=digital+camera") + kDefaultPairs},
    {"every space on its own", "<criteria><query>  red  car </query></criteria>", 0,
     std::string("&desc=++red++car+") + kDefaultPairs},
    {"empty query and prices", "<criteria><query/><minPrice></minPrice><maxPrice/><minBuyPrice/></criteria>", 0,
     kDefaultPairs},
    {"counter 24", "<criteria/>", 24, kDefaultPairs},
    {"counter 25", "<criteria/>", 25, "&apg=2&dist=25&alocale=0us&acc=us&adv=1"},
    {"counter 49", "<criteria/>", 49, "&apg=2&dist=25&alocale=0us&acc=us&adv=1"},
    {"counter 50", "<criteria/>", 50, "&apg=3&dist=25&alocale=0us&acc=us&adv=1"},
    {"every criterion",
     "<criteria><maxBuyPrice>20USD</maxBuyPrice><minBuyPrice>0</minBuyPrice><maxPrice>10.50</maxPrice>"
     "<minPrice>1</minPrice><category>2001</category><query>lamp</query></criteria>",
     0,
     "&desc=lamp&apg=1&abpmax=20USD&auccat=2001&dist=25&abp=0&alocale=0us&aucminprice=1&aucmaxprice=10.50"
     "&acc=us&adv=1"},
    {"price zero", "<criteria><minPrice>0</minPrice></criteria>", 0,
     "&apg=1&dist=25&alocale=0us&aucminprice=0&acc=us&adv=1"},
    // Criteria are percent-encoded so that they cannot add pairs or cut the address.
    {"reserved characters in the keywords", "<criteria><query>a&amp;b#c d</query></criteria>", 0,
     std::string("&desc=a%26b%23c+d") + kDefaultPairs},
    {"plus, percent and equals", "<criteria><query>1+1=2%</query></criteria>", 0,
     std::string("&desc=1%2B1%3D2%25") + kDefaultPairs},
    {"unreserved characters stay", "<criteria><query>Az-09._~</query></criteria>", 0,
     std::string("&desc=Az-09._~") + kDefaultPairs},
    {"space in a price", "<criteria><minPrice>1 000</minPrice><maxPrice>$5</maxPrice></criteria>", 0,
     "&apg=1&dist=25&alocale=0us&aucminprice=1%20000&aucmaxprice=%245&acc=us&adv=1"},
    {"pair injection through the category", "<criteria><category>1&amp;acc=uk</category></criteria>", 0,
     "&apg=1&auccat=1%26acc%3Duk&dist=25&alocale=0us&acc=us&adv=1"},
};

INSTANTIATE_TEST_SUITE_P(Criteria, YahooAddressTest, testing::ValuesIn(kAddressCases),
                         [](const testing::TestParamInfo<AddressCase>& info) {
                           std::string name;
                           // gtest allows only letters, digits and underscores here, so "counter
                           // 24" becomes counter_24. The cast is needed because isalnum is
                           // undefined for negative char values.
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(YahooAddress, EncodesBytesOutsideAsciiAsTheCodePageGivesThem) {
  CriteriaNode criteria("<criteria><query>caf\xC3\xA9 cr\xC3\xA8me</query></criteria>");
  for (const auto& [codePage, expected] :
       {std::pair{"ISO-8859-1", "caf%E9+cr%E8me"}, std::pair{"UTF-8", "caf%C3%A9+cr%C3%A8me"}}) {
    // Set before the read and the build, so both run under it. The accented e, C3 A9 in the XML,
    // must come out as E9 or as C3 A9.
    korrin::platform::OverrideAnsiCodePage(codePage);
    CYahooSite site;
    site.SetDefaultParams();
    ASSERT_TRUE(site.ReadCriteria(criteria.Get()));
    EXPECT_EQ(site.BuildSearchURL(), std::string(kBase) + "&desc=" + expected + kDefaultPairs) << codePage;
  }
  korrin::platform::OverrideAnsiCodePage("");
}

TEST(YahooAddress, WritesThePageNumberIntoTheMapAndNothingElse) {
  CounterYahooSite site;
  site.SetDefaultParams();
  site.SetRecordsSeen(75);
  site.BuildSearchURL();
  // 75 / 25 + 1 = 4. The count stays at the 12 defaults, and pairs left out of the address remain
  // in the map with empty values.
  EXPECT_EQ(*site.Params().Lookup("apg"), "4");
  EXPECT_EQ(site.Params().GetCount(), 12u);
  EXPECT_EQ(*site.Params().Lookup("desc"), "");
  EXPECT_EQ(*site.Params().Lookup("csz"), "");
}

TEST(YahooAddress, DefaultsOverwriteEarlierValues) {
  CYahooSite site;
  site.Params()["dist"] = "100";
  site.Params()["desc"] = "old";
  site.SetDefaultParams();
  EXPECT_EQ(*site.Params().Lookup("dist"), "25");
  EXPECT_EQ(*site.Params().Lookup("desc"), "");
}

constexpr const char* kAllSixCriteria =
    "<criteria><query>new query</query><category>77</category><minPrice>1</minPrice>"
    "<maxPrice>2</maxPrice><minBuyPrice>3</minBuyPrice><maxBuyPrice>4</maxBuyPrice></criteria>";

TEST(YahooReadCriteria, AFailingReadStopsWithTheEarlierValuesAssigned) {
  CriteriaNode criteria(kAllSixCriteria);
  CYahooSite site;
  site.SetDefaultParams();
  // Replaces the blank defaults, so a key that the read did not touch can be told from one it set
  // to empty text.
  for (const char* key : {"desc", "auccat", "aucminprice", "aucmaxprice", "abp", "abpmax"}) site.Params()[key] = "old";
  {
    // Three value reads succeed and the next fails. By the fixed reading order that is maxPrice,
    // so its key and the two after it stay old.
    ScopedFailure fourthRead("IXMLDOMNode::get_nodeTypedValue", E_FAIL, 3, 1);
    EXPECT_FALSE(site.ReadCriteria(criteria.Get()));
  }
  const CMapStringToString& params = site.Params();
  EXPECT_EQ(*params.Lookup("desc"), "new query");
  EXPECT_EQ(*params.Lookup("auccat"), "77");
  EXPECT_EQ(*params.Lookup("aucminprice"), "1");
  EXPECT_EQ(*params.Lookup("aucmaxprice"), "old");
  EXPECT_EQ(*params.Lookup("abp"), "old");
  EXPECT_EQ(*params.Lookup("abpmax"), "old");
}

TEST(YahooReadCriteria, AFailingSelectionKeepsTheValueAndReadsOn) {
  CriteriaNode criteria(kAllSixCriteria);
  CYahooSite site;
  site.SetDefaultParams();
  {
    // Hits the selection of query. The read treats this like an absent element: desc keeps its
    // default, the later criteria are still read and the result is true.
    ScopedFailure firstSelection("IXMLDOMNode::selectSingleNode", E_FAIL, 0, 1);
    EXPECT_TRUE(site.ReadCriteria(criteria.Get()));
  }
  EXPECT_EQ(*site.Params().Lookup("desc"), "");
  EXPECT_EQ(*site.Params().Lookup("abpmax"), "4");
}

TEST(YahooReadCriteria, WithoutDefaultsAbsentElementsKeepWhatAnEarlierReadPut) {
  // The criteria dialog reads saved searches into one adapter, one after another.
  CYahooSite site;
  // The temporary node lives to the end of the full expression, so it outlasts the read.
  EXPECT_TRUE(site.ReadCriteria(CriteriaNode("<criteria><query>first</query></criteria>").Get()));
  EXPECT_TRUE(site.ReadCriteria(CriteriaNode("<criteria><category>5</category></criteria>").Get()));
  EXPECT_EQ(*site.Params().Lookup("desc"), "first");
  EXPECT_EQ(*site.Params().Lookup("auccat"), "5");
}

TEST(YahooReadCriteria, TakesTextUnchanged) {
  CYahooSite site;
  EXPECT_TRUE(site.ReadCriteria(CriteriaNode("<criteria><minPrice>  $1.5 </minPrice></criteria>").Get()));
  EXPECT_EQ(*site.Params().Lookup("aucminprice"), "  $1.5 ");
}

}  // namespace
