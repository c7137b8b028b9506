// The address of an item's page, made from a product element of the results.
#pragma once

#include <string>

#include "platform/xml/xml_dom.h"

struct LotUrlFormat {
  const char* itemPageHost;  // "cgi.ebay.com"
  const char* idPath;        // what stands between the host and the id
  const char* categoryPath;  // what stands between the id and the category; null: no category
};

// "http://" + host + idPath + id [+ categoryPath + category], the values
// inserted unchanged. False when selecting or reading a child does not
// return plain success (an absent child included).
bool BuildLotURL(IXMLDOMNode* product, const LotUrlFormat& format, std::string* address);
