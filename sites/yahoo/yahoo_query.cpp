// The Yahoo query: default pairs, the criteria read from the host's node, and
// the search address of the page that holds the record at the counter.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system/code_page.h"
#include "sites/query_encoding.h"
#include "sites/query_pairs.h"
#include "sites/yahoo/yahoo_settings.h"
#include "sites/yahoo/yahoo_site.h"

namespace {

// Insertion order matters: it fixes the order of the pairs in the address.
constexpr std::array<DefaultPair, 12> kDefaultPairs{{
    {"alocale", "0us"},
    {"acc", "us"},
    {"adv", "1"},
    {"desc", ""},
    {"aucminprice", ""},
    {"aucmaxprice", ""},
    {"abp", ""},
    {"abpmax", ""},
    {"auccat", ""},
    {"dist", "25"},
    {"csz", ""},
    {"apg", "1"},
}};

// Read in this order: a failing read keeps what the earlier ones assigned.
constexpr std::array<CriterionKey, 6> kCriteria{{
    {u"query", "desc"},
    {u"category", "auccat"},
    {u"minPrice", "aucminprice"},
    {u"maxPrice", "aucmaxprice"},
    {u"minBuyPrice", "abp"},
    {u"maxBuyPrice", "abpmax"},
}};

// Every value is percent-encoded so that "&", "#", "%" or bytes outside ASCII in
// a criterion cannot change the address; the keywords keep Yahoo's "+" for a
// space, any other space goes out as "%20".
std::string QueryValue(std::string_view key, std::string_view value) {
  std::string encoded = PercentEncodeQueryValue(value);
  if (key != "desc") return EncodeRemainingSpaces(std::move(encoded));
  std::string keywords;
  keywords.reserve(encoded.size());
  for (char c : encoded) keywords += c == ' ' ? '+' : c;
  return keywords;
}

}  // namespace

void CYahooSite::SetDefaultParams() { SetDefaultPairs(kDefaultPairs, m_params); }

bool CYahooSite::ReadCriteria(IXMLDOMNode* criteria) { return ReadCriteriaInto(criteria, kCriteria, m_params); }

std::string CYahooSite::BuildSearchURL() {
  // Yahoo is asked for whole pages by number; the counter's page holds it.
  const std::uint32_t pageNumber = m_recordsSeen / m_pageSize + 1;
  m_params["apg"] = std::to_string(static_cast<int>(pageNumber));

  std::string address = std::string("http://") + yahoo_settings::kSearchHost + "/search/auc?sb=desc";
  m_params.ForEach([&address](const std::string& key, const std::string& value) {
    if (value.empty()) return;
    address += '&';
    address += key;
    address += '=';
    address += QueryValue(key, value);
  });
  return address;
}
