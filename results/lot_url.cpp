#include "results/lot_url.h"

#include "platform/com/com_ptr.h"
#include "platform/system/code_page.h"

namespace {

// The text of the product's child `name`; false unless both the selection and
// the read return plain success.
bool ReadChild(IXMLDOMNode* product, const std::u16string& name, std::string* value) {
  ComPtr<IXMLDOMNode> child;
  if (product->selectSingleNode(name, child.ReleaseAndGetAddressOf()) != S_OK || !child) return false;
  VARIANT text;
  if (child->get_nodeTypedValue(&text) != S_OK) return false;
  *value = korrin::platform::Utf16ToAnsi(text.bstrVal);
  return true;
}

}  // namespace

bool BuildLotURL(IXMLDOMNode* product, const LotUrlFormat& format, std::string* address) {
  std::string id;
  if (!ReadChild(product, u"id", &id)) return false;
  std::string category;
  if (format.categoryPath && !ReadChild(product, u"category", &category)) return false;

  *address = std::string("http://") + format.itemPageHost + format.idPath + id;
  if (format.categoryPath) *address += format.categoryPath + category;
  return true;
}
