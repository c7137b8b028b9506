/*
 * Gives a row its starting fields, at construction and on each Reset.
 */
#include "results/lot.h"

#include "results/product_index.h"

namespace {
constexpr const char* kEmptyFields[] = {"id", "category", "name", "price", "bids", "time_left"};
}

CLot::CLot(IXMLDOMDocument* factory, IXMLDOMNode* results) : m_factory(factory), m_results(results) { Reset(); }

CLot::~CLot() = default;

// Touches just these seven names; a field set under another name keeps its value.
void CLot::Reset() {
  for (const char* name : kEmptyFields) m_fields[name].clear();
  m_fields["status"] = "new";
}

void CLot::SetField(std::string name, std::string value) { m_fields[name] = std::move(value); }
