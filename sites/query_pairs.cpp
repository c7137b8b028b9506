/*
 * Fills the query parameter map from a table of defaults and from a criteria node, whose values
 * replace those already under the same keys.
 */
#include "sites/query_pairs.h"

#include "platform/com/com_ptr.h"
#include "platform/system/code_page.h"

void SetDefaultPairs(std::span<const DefaultPair> pairs, CMapStringToString& params) {
  for (const DefaultPair& pair : pairs) params[pair.key] = pair.value;
}

bool ReadCriteriaInto(IXMLDOMNode* criteria, std::span<const CriterionKey> keys, CMapStringToString& params,
                      const std::function<void(std::string_view key)>& afterRead) {
  if (!criteria) return false;
  for (const CriterionKey& criterion : keys) {
    ComPtr<IXMLDOMNode> element;
    const HRESULT selected = criteria->selectSingleNode(criterion.element, element.ReleaseAndGetAddressOf());
    // A search without a match reports S_FALSE, which FAILED lets through, so the pointer is
    // tested too.
    if (FAILED(selected) || !element) continue;
    VARIANT value;
    // Stricter than the selection above: S_FALSE also ends the read.
    if (element->get_nodeTypedValue(&value) != S_OK) return false;
    params[criterion.key] = korrin::platform::Utf16ToAnsi(value.bstrVal);
    if (afterRead) afterRead(criterion.key);
  }
  return true;
}
