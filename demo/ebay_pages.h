#pragma once

#include "demo/catalogue.h"
#include "demo/lot_query.h"
#include "demo/page_response.h"
#include "demo/request_target.h"

namespace korrin::demo {

inline constexpr long long kEbayDefaultRecordsPerPage = 100;
inline constexpr long long kEbayMostRecordsPerPage = 200;

// The criteria of an eBay search address that the demo honours.
LotQuery EbayQuery(const RequestTarget& target);

// /search/search.dll?GetResult&...: the count, the header row, then one row per lot.
PageResponse EbayResultsPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target);

// /search/items/search_adv.html: the selection lists the criteria dialog reads.
PageResponse EbayAdvancedSearchPage(const SiteProfile& profile);

// /ws/eBayISAPI.dll?ViewItem&item=ID&category=CAT
PageResponse EbayItemPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target);

}  // namespace korrin::demo
