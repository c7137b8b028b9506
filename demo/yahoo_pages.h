#pragma once

#include "demo/catalogue.h"
#include "demo/lot_query.h"
#include "demo/page_response.h"
#include "demo/request_target.h"

namespace korrin::demo {

inline constexpr long long kYahooRecordsPerPage = 25;

// The criteria of a Yahoo search address that the demo honours.
LotQuery YahooQuery(const RequestTarget& target);

// /search/auc?sb=desc&...&apg=N: the count, then page N of the lots, 25 a page.
PageResponse YahooResultsPage(const Catalogue& catalogue, long long clockMinute, const RequestTarget& target);

// /show/searchoptions: the category selection the criteria dialog reads.
PageResponse YahooSearchOptionsPage();

// /auction/ID
PageResponse YahooItemPage(const Catalogue& catalogue, long long clockMinute, std::string_view itemId);

}  // namespace korrin::demo
