// The eBay search address, built once per deliverable: what differs between
// the builds is read from the profile under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ebay_profile.h"
#include "platform/com/com_object.h"
#include "platform/com/faults.h"
#include "platform/system/code_page.h"
#include "sites/ebay/ebay_site.h"
#include "sites/site_test_documents.h"

namespace {

using korrin::platform::LiveComObjects;
using korrin::site_test::ComApartment;
using korrin::site_test::MakeCriteria;
using korrin::site_test::NewXmlDocument;
using Elements = std::vector<std::pair<std::u16string, std::string>>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Gives the tests a way to set the counter that BuildSearchURL writes out as sorecordstoskip.
class EBaySiteUnderTest : public CEBaySite {
 public:
  void SetRecordsSeen(std::uint32_t value) { m_recordsSeen = value; }
};

std::string BaseAddress() {
  return std::string("http://") + ebay_profile::kSearchHost + "/search/search.dll?GetResult";
}

// Empty when the profile names no site, so one expected address fits either kind of build.
std::string ListedInSitePair() {
  return ebay_profile::kListedInSite ? std::string("&salistedinsite=") + ebay_profile::kListedInSite : std::string();
}

// The query pairs after the base address, in order.
Pairs QueryPairs(const std::string& address) {
  Pairs pairs;
  const std::string base = BaseAddress();
  if (address.compare(0, base.size(), base) != 0) {
    ADD_FAILURE() << "not the search address: " << address;
    return pairs;
  }
  // Here and after each round, at stands on the '&' that opens a pair or at the end of the
  // address. With "&a=1&b=2" behind the base, the next '&' is 4 further on, so 4 - 1 = 3
  // characters are taken: "a=1".
  std::size_t at = base.size();
  while (at < address.size()) {
    EXPECT_EQ(address[at], '&') << address;
    const std::size_t next = address.find('&', at + 1);
    const std::string pair = address.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const std::size_t equals = pair.find('=');
    // Only the first '=' splits the pair. A pair without one becomes a key with an empty value.
    pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
    at = next == std::string::npos ? address.size() : next;
  }
  return pairs;
}

// The empty optional means the key was not sent at all, which the tests must tell apart from a key
// sent with an empty value.
std::optional<std::string> ValueOf(const Pairs& pairs, const std::string& key) {
  for (const auto& [k, v] : pairs)
    if (k == key) return v;
  return std::nullopt;
}

class EBayQueryTest : public ::testing::Test {
 protected:
  // Fixes the code page that values are converted to, so that the expected percent-encoded bytes
  // do not depend on the machine.
  void SetUp() override { korrin::platform::OverrideAnsiCodePage("UTF-8"); }
  void TearDown() override { korrin::platform::OverrideAnsiCodePage(""); }

  // Defaults, then the criteria node, then the address at the counter, as a
  // search runs them.
  std::string AddressFor(const Elements& elements, std::uint32_t recordsSeen = 0) {
    const ComPtr<IXMLDOMNode> criteria = MakeCriteria(xml_.Get(), searches_.Get(), elements);
    site_.SetDefaultParams();
    // Taken after the criteria node exists, so that node counts on both sides and only references
    // left over by ReadCriteria show up as a difference.
    const std::size_t liveBefore = LiveComObjects();
    EXPECT_TRUE(site_.ReadCriteria(criteria.Get()));
    EXPECT_EQ(LiveComObjects(), liveBefore) << "ReadCriteria kept a reference";
    site_.SetRecordsSeen(recordsSeen);
    return site_.BuildSearchURL();
  }

  // Declared before the document and the nodes, so it is constructed first and destroyed last,
  // after they have been released.
  ComApartment apartment_;
  ComPtr<IXMLDOMDocument> xml_ = NewXmlDocument();
  // Every test's criteria nodes go under the document's one root element.
  ComPtr<IXMLDOMNode> searches_ = korrin::site_test::AppendElement(xml_.Get(), nullptr, u"searches");
  EBaySiteUnderTest site_;
};

// Defaults with an empty value are left out, and search_option is held back by name. The pairs
// come in the map's enumeration order, not in that of the default table, where ht stands before
// sosortproperty.
TEST_F(EBayQueryTest, CriteriaWithoutKnownElementsGiveTheFixedPairs) {
  EXPECT_EQ(AddressFor({{u"unknown", "x"}}), BaseAddress() + ListedInSitePair() +
                                                 "&sosortproperty=1&from=R6&ht=1&sorecordsperpage=100"
                                                 "&sorecordstoskip=0");
}

TEST_F(EBayQueryTest, EveryCriterionGoesOutInTheMapOrder) {
  const std::string address = AddressFor({{u"query", "w"},
                                          {u"search_option", "1"},
                                          {u"category0", "c"},
                                          {u"region", "r"},
                                          {u"available_to", "a"},
                                          {u"located_in", "l"},
                                          {u"minPrice", "10"},
                                          {u"maxPrice", "20"}},
                                         7);
  // Both location elements: the located-in tag wins, both countries are sent.
  EXPECT_EQ(address, BaseAddress() + "&salocatedincountry=l&satitle=w&ebaytag1_tmp=ebayctry" + ListedInSitePair() +
                         "&saregion=r&sacategory=c&sosortproperty=1&sapricehi=20&ebaytag1code=1&from=R6"
                         "&sapricelo=10&ht=1&saavailabletocountry=a&sorecordsperpage=100&sorecordstoskip=7");
}

struct KeywordCase {
  const char* label;
  std::optional<std::string> searchOption;  // nullopt: no element
  std::string query;
  std::string sent;
};

class KeywordRuleTest : public EBayQueryTest, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordRuleTest, SendsTheKeywordsInTheirMode) {
  Elements elements{{u"query", GetParam().query}};
  // Without the element, the mode "1" from SetDefaultParams stays in force.
  if (GetParam().searchOption) elements.emplace_back(u"search_option", *GetParam().searchOption);
  const Pairs pairs = QueryPairs(AddressFor(elements));
  EXPECT_EQ(ValueOf(pairs, "satitle"), GetParam().sent);
  // The mode only selects the keyword rule; it is not a pair of its own in the address.
  EXPECT_FALSE(ValueOf(pairs, "search_option"));
}

// The mode is the leading decimal number of the text: " 2nd" gives 2, "+3" gives 3, and "any" or
// an empty text gives 0. Modes other than 1 to 3 leave the spaces to the final encoding, hence
// "%20". Each space is replaced separately, so in mode 2 the four spaces of " a  b " become four
// "%2c" between "%28" and "%29".
INSTANTIATE_TEST_SUITE_P(
    Modes, KeywordRuleTest,
    ::testing::Values(KeywordCase{"AllWords", "1", "red car", "red+car"},
                      KeywordCase{"AnyWord", "2", "red car", "%28red%2ccar%29"},
                      KeywordCase{"ExactPhrase", "3", "red car", "%22red+car%22"},
                      KeywordCase{"ModeZero", "0", "red car", "red%20car"},
                      KeywordCase{"ModeFour", "4", "red car", "red%20car"},
                      KeywordCase{"NotANumber", "any", "red car", "red%20car"},
                      KeywordCase{"MissingElementKeepsModeOne", std::nullopt, "red car", "red+car"},
                      KeywordCase{"EmptyElementIsModeZero", "", "red car", "red%20car"},
                      KeywordCase{"LeadingSpaceAndTrailingText", " 2nd", "red car", "%28red%2ccar%29"},
                      KeywordCase{"Signed", "+3", "red car", "%22red+car%22"},
                      KeywordCase{"EverySpaceOnItsOwn", "2", " a  b ", "%28%2ca%2c%2cb%2c%29"},
                      KeywordCase{"OneWordUnchanged", "1", "bike", "bike"}),
    [](const auto& info) { return std::string(info.param.label); });

// Reserved characters and bytes outside ASCII are percent-encoded before the
// rule, so a criterion can neither add pairs nor cut the address short.
INSTANTIATE_TEST_SUITE_P(
    Encoding, KeywordRuleTest,
    ::testing::Values(KeywordCase{"ReservedInAllWords", "1", "a&b#c d", "a%26b%23c+d"},
                      KeywordCase{"ReservedInAnyWord", "2", "x=1 y%", "%28x%3D1%2cy%25%29"},
                      KeywordCase{"QuotesInExactPhrase", "3", "\"big\" cat", "%22%22big%22+cat%22"},
                      KeywordCase{"LiteralPlusIsNotASpace", "1", "c++ book", "c%2B%2B+book"},
                      KeywordCase{"Utf8Bytes", "1", "caf\xC3\xA9 cr\xC3\xA8me", "caf%C3%A9+cr%C3%A8me"},
                      KeywordCase{"SpaceWithoutRule", "0", "a&b c", "a%26b%20c"}),
    [](const auto& info) { return std::string(info.param.label); });

// Conversion to the code page comes before percent-encoding: the two UTF-8 bytes C3 A9 of the
// criterion are one byte, E9, in ISO-8859-1. Under UTF-8 the same letter goes out as "%C3%A9".
TEST_F(EBayQueryTest, ValuesGoOutInTheSystemCodePage) {
  korrin::platform::OverrideAnsiCodePage("ISO-8859-1");
  EXPECT_EQ(ValueOf(QueryPairs(AddressFor({{u"query", "caf\xC3\xA9"}})), "satitle"), "caf%E9");
}

// Empty values are skipped before the keyword rule runs; otherwise mode 3 would send a pair of
// quotes, "%22%22", with nothing between them.
TEST_F(EBayQueryTest, EmptyQuerySendsNoKeywords) {
  const Pairs pairs = QueryPairs(AddressFor({{u"query", ""}, {u"search_option", "3"}}));
  EXPECT_FALSE(ValueOf(pairs, "satitle"));
}

// The two tag pairs depend on the element being there, not on its text. The country pair itself is
// dropped because its value is empty.
TEST_F(EBayQueryTest, EmptyAvailableToStillTagsTheLocation) {
  const Pairs pairs = QueryPairs(AddressFor({{u"available_to", ""}}));
  EXPECT_EQ(ValueOf(pairs, "ebaytag1code"), "1");
  EXPECT_EQ(ValueOf(pairs, "ebaytag1_tmp"), "ebayavail");
  EXPECT_FALSE(ValueOf(pairs, "saavailabletocountry"));
}

// Prices are not checked as numbers, so "12abc" goes out whole. They are only encoded: '$' becomes
// "%24", ',' becomes "%2C" and the trailing space "%20".
TEST_F(EBayQueryTest, PricesAreSentAsStoredSafeOnly) {
  Pairs pairs = QueryPairs(AddressFor({{u"minPrice", "1.50"}, {u"maxPrice", "12abc"}}));
  EXPECT_EQ(ValueOf(pairs, "sapricelo"), "1.50");
  EXPECT_EQ(ValueOf(pairs, "sapricehi"), "12abc");
  pairs = QueryPairs(AddressFor({{u"minPrice", "$5 "}, {u"maxPrice", "1,000"}}));
  EXPECT_EQ(ValueOf(pairs, "sapricelo"), "%245%20");
  EXPECT_EQ(ValueOf(pairs, "sapricehi"), "1%2C000");
}

// The default mode 1 is active here, yet the space in the category becomes "%20" and not "+",
// because the keyword rule applies to satitle alone.
TEST_F(EBayQueryTest, OtherValuesAreEncodedToo) {
  const Pairs pairs = QueryPairs(AddressFor({{u"category0", "1 2&x=y"}, {u"located_in", "#"}}));
  EXPECT_EQ(ValueOf(pairs, "sacategory"), "1%202%26x%3Dy");
  EXPECT_EQ(ValueOf(pairs, "salocatedincountry"), "%23");
}

// No criterion maps to "exclude", so the element is ignored and the empty default is skipped like
// other empty values.
TEST_F(EBayQueryTest, ExcludeIsNeverSent) {
  const Pairs pairs = QueryPairs(AddressFor({{u"exclude", "x"}, {u"query", "a"}}));
  EXPECT_FALSE(ValueOf(pairs, "exclude"));
}

// AddressFor gets no elements here, so the pair can only come from the profile.
TEST_F(EBayQueryTest, ListedInSiteBelongsToTheBuild) {
  const auto listed = ValueOf(QueryPairs(AddressFor({})), "salistedinsite");
  if (ebay_profile::kListedInSite)
    EXPECT_EQ(listed, ebay_profile::kListedInSite);
  else
    EXPECT_FALSE(listed);
}

TEST_F(EBayQueryTest, RecordsToSkipIsTheCounterAndNothingChanges) {
  // Called only to fill the parameters; the loop then builds its addresses from them.
  AddressFor({{u"query", "a b"}});
  // The last value is the largest the 32-bit counter can hold and must be printed as an unsigned
  // number.
  for (const std::uint32_t counter : {0u, 100u, 250u, 4294967295u}) {
    site_.SetRecordsSeen(counter);
    const std::size_t entries = site_.Params().GetCount();
    const std::string address = site_.BuildSearchURL();
    EXPECT_EQ(ValueOf(QueryPairs(address), "sorecordstoskip"), std::to_string(counter));
    EXPECT_EQ(QueryPairs(address).back().first, "sorecordstoskip");
    // Building is repeatable: a second call gives the same address, and neither the number of
    // entries nor the counter has moved.
    EXPECT_EQ(site_.BuildSearchURL(), address);
    EXPECT_EQ(site_.Params().GetCount(), entries);
    EXPECT_EQ(site_.RecordsSeen(), counter);
  }
}

TEST_F(EBayQueryTest, AFailedReadStopsAndKeepsWhatWasRead) {
  const ComPtr<IXMLDOMNode> criteria =
      MakeCriteria(xml_.Get(), searches_.Get(), {{u"query", "q"}, {u"search_option", "3"}, {u"category0", "c"}});
  site_.SetDefaultParams();
  {
    // One read goes through and the next fails. The query is stored, the read of search_option
    // fails, and category0 is not reached, so both of these keep their defaults.
    korrin::platform::ScopedFailure failure("IXMLDOMNode::get_nodeTypedValue", E_FAIL, 1);
    EXPECT_FALSE(site_.ReadCriteria(criteria.Get()));
  }
  EXPECT_EQ(site_.Params()["satitle"], "q");
  EXPECT_EQ(site_.Params()["search_option"], "1");
  EXPECT_EQ(site_.Params()["sacategory"], "");
}

TEST_F(EBayQueryTest, AFailedSelectionKeepsTheDefaults) {
  const ComPtr<IXMLDOMNode> criteria =
      MakeCriteria(xml_.Get(), searches_.Get(), {{u"query", "q"}, {u"search_option", "3"}});
  site_.SetDefaultParams();
  {
    // A failed selection counts as an absent element: ReadCriteria still reports success and
    // changes nothing. A failed read of an element that was found, as in the test before, makes it
    // return false.
    korrin::platform::ScopedFailure failure("IXMLDOMNode::selectSingleNode", E_FAIL);
    EXPECT_TRUE(site_.ReadCriteria(criteria.Get()));
  }
  EXPECT_EQ(site_.Params()["satitle"], "");
  EXPECT_EQ(site_.Params()["search_option"], "1");
}

// The dialog's adapter reads criteria without defaults, one load after another.
TEST_F(EBayQueryTest, ReadingWithoutDefaultsKeepsEarlierValues) {
  const ComPtr<IXMLDOMNode> first = MakeCriteria(xml_.Get(), searches_.Get(), {{u"region", "r1"}, {u"query", "one"}});
  const ComPtr<IXMLDOMNode> second = MakeCriteria(xml_.Get(), searches_.Get(), {{u"query", "two"}});
  EXPECT_TRUE(site_.ReadCriteria(first.Get()));
  // The second node has no region element, and an absent element does not clear the value an
  // earlier node left.
  EXPECT_TRUE(site_.ReadCriteria(second.Get()));
  EXPECT_EQ(site_.Params()["satitle"], "two");
  EXPECT_EQ(site_.Params()["saregion"], "r1");
  // The key is missing altogether: no defaults were set, and neither node has a location element
  // that would add the tag.
  EXPECT_FALSE(site_.Params().Lookup("ebaytag1code"));
}

TEST_F(EBayQueryTest, MissingCriteriaNodeIsNotRead) {
  site_.SetDefaultParams();
  // A null node is an error, unlike a node that merely lacks the known elements.
  EXPECT_FALSE(site_.ReadCriteria(nullptr));
}

}  // namespace
