// The eBay query: default pairs, the criteria node's values, and the address
// of the result page at the records-seen counter.
#include <array>
#include <string>
#include <string_view>

#include "ebay_profile.h"
#include "sites/leading_decimal.h"
#include "platform/com/com_ptr.h"
#include "platform/system/code_page.h"
#include "sites/ebay/ebay_site.h"
#include "sites/query_encoding.h"
#include "sites/query_pairs.h"

namespace {

// The insertion order fixes the order of the pairs in every address.
constexpr std::array<DefaultPair, 14> kDefaultsBeforeListedInSite{{
    {"sacategory", ""},
    {"exclude", ""},
    {"sapricehi", ""},
    {"sapricelo", ""},
    {"ebaytag1_tmp", ""},
    {"ht", "1"},
    {"sosortproperty", "1"},
    {"satitle", ""},
    {"from", "R6"},
    {"sorecordsperpage", "100"},
    {"ebaytag1code", ""},
    {"saregion", ""},
    {"saavailabletocountry", ""},
    {"salocatedincountry", ""},
}};

// Read in this order: "located_in" after "available_to", so that a node with
// both ends with the located-in tag.
constexpr std::array<CriterionKey, 8> kCriteria{{
    {u"query", "satitle"},
    {u"search_option", "search_option"},
    {u"category0", "sacategory"},
    {u"region", "saregion"},
    {u"available_to", "saavailabletocountry"},
    {u"located_in", "salocatedincountry"},
    {u"minPrice", "sapricelo"},
    {u"maxPrice", "sapricehi"},
}};

constexpr std::string_view kSearchPath = "/search/search.dll?GetResult";

std::string ReplaceSpaces(std::string_view value, std::string_view replacement) {
  std::string replaced;
  replaced.reserve(value.size());
  for (const char c : value) {
    if (c == ' ')
      replaced += replacement;
    else
      replaced += c;
  }
  return replaced;
}

// eBay's keyword modes: 1 all of these words, 2 any of these words, 3 the
// exact phrase; any other mode sends the keywords as they are.
std::string ApplyKeywordRule(std::string_view keywords, long mode) {
  switch (mode) {
    case 1:
      return ReplaceSpaces(keywords, "+");
    case 2:
      return "%28" + ReplaceSpaces(keywords, "%2c") + "%29";
    case 3:
      return "%22" + ReplaceSpaces(keywords, "+") + "%22";
    default:
      return std::string(keywords);
  }
}

}  // namespace

void CEBaySite::SetDefaultParams() {
  SetDefaultPairs(kDefaultsBeforeListedInSite, m_params);
  if constexpr (ebay_profile::kListedInSite != nullptr) m_params["salistedinsite"] = ebay_profile::kListedInSite;
  m_params["search_option"] = "1";
}

bool CEBaySite::ReadCriteria(IXMLDOMNode* criteria) {
  return ReadCriteriaInto(criteria, kCriteria, m_params, [this](std::string_view key) {
    // The location tag goes with the element's presence, even when it is empty.
    if (key == "saavailabletocountry") {
      m_params["ebaytag1code"] = "1";
      m_params["ebaytag1_tmp"] = "ebayavail";
    } else if (key == "salocatedincountry") {
      m_params["ebaytag1code"] = "1";
      m_params["ebaytag1_tmp"] = "ebayctry";
    }
  });
}

std::string CEBaySite::BuildSearchURL() {
  std::string address = std::string("http://") + ebay_profile::kSearchHost + std::string(kSearchPath);
  const std::string* modeText = m_params.Lookup("search_option");
  const long mode = modeText ? ParseLeadingDecimal(*modeText) : 0;
  m_params.ForEach([&](const std::string& key, const std::string& value) {
    if (value.empty() || key == "search_option") return;
    // Encoded before the keyword rule, so that only the rule's own "+", "%2c",
    // "%28", "%29" and "%22" carry meaning in the value.
    std::string sent = PercentEncodeQueryValue(value);
    if (key == "satitle") sent = ApplyKeywordRule(sent, mode);
    address += '&';
    address += key;
    address += '=';
    address += EncodeRemainingSpaces(std::move(sent));
  });
  address += "&sorecordstoskip=" + std::to_string(m_recordsSeen);
  return address;
}
