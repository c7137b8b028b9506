// What both site adapters do with their query parameter map: put the default
// pairs in, in an order that fixes the order of the address, and copy the
// criteria node's values over them.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/system/string_map.h"
#include "platform/xml/xml_dom.h"

struct DefaultPair {
  const char* key;
  const char* value;
};

// A criteria element and the query key its text goes to.
struct CriterionKey {
  const char16_t* element;
  const char* key;
};

// Assigns every pair in order, whether or not its key was there before.
void SetDefaultPairs(std::span<const DefaultPair> pairs, CMapStringToString& params);

// For each criterion in order: an element that is absent, or whose selection
// fails, keeps the key's value; a present one gives its text, unchanged, and
// then `afterRead` hears of the key. False as soon as a value cannot be read
// (what was assigned so far stays); false too without a node.
bool ReadCriteriaInto(IXMLDOMNode* criteria, std::span<const CriterionKey> keys, CMapStringToString& params,
                      const std::function<void(std::string_view key)>& afterRead = {});
