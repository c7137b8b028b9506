// CLot::Merge: carries one lot into the host's results node. A known id
// updates its product to "updated" (unless the user set it aside as "not
// interesting"); an unknown one adds a product with all seven children.
#include <string>

#include "platform/com/com.h"
#include "platform/system/code_page.h"
#include "platform/system/message_box.h"
#include "results/lot.h"
#include "results/product_index.h"

using korrin::platform::AnsiToUtf16;
using korrin::platform::AssignAnsiAsUtf16;

namespace {

const std::u16string kNotInteresting = u"not interesting";

std::u16string TypedText(IXMLDOMNode* node, bool* ok) {
  VARIANT value;
  *ok = node->get_nodeTypedValue(&value) == S_OK && value.vt == VT_BSTR;
  return value.bstrVal;
}

// The UTF-16 texts of one merge, in buffers of the thread that keep their
// capacity: a page's merges convert thousands of short names and values.
struct WideTexts {
  std::u16string name;
  std::u16string value;
};

WideTexts& ThreadWideTexts() {
  thread_local WideTexts texts;
  return texts;
}

// Creates an element through the factory and appends it as the last child of
// `parent`; returns the attached element.
ComPtr<IXMLDOMNode> AppendNewElement(IXMLDOMDocument* factory, IXMLDOMNode* parent, const std::u16string& name) {
  ComPtr<IXMLDOMNode> created;
  CheckHr(factory->createNode(VARIANT::Int(NODE_ELEMENT), name, u"", created.ReleaseAndGetAddressOf()));
  ComPtr<IXMLDOMNode> attached;
  CheckHr(parent->appendChild(created.Get(), attached.ReleaseAndGetAddressOf()));
  return attached;
}

// A failing text write is not reported; the merge goes on with the next field.
void PutText(IXMLDOMNode* node, const std::u16string& value) {
  ComPtr<IXMLDOMElement> element;
  if (node->QueryInterface(IXMLDOMElement::kIID, element.ReleaseAndGetVoidAddressOf()) == S_OK)
    element->put_text(value);
}

}  // namespace

bool CLot::Merge() {
  try {
    if (!m_index) {
      auto index = std::make_unique<ProductIndex>();
      ComPtr<IXMLDOMNodeList> ids;
      CheckHr(m_results->selectNodes(u"product/id", ids.ReleaseAndGetAddressOf()));
      LONG count = 0;
      CheckHr(ids->get_length(&count));
      index->firstIdNode.reserve(static_cast<std::size_t>(count) + 128);
      for (LONG i = 0; i < count; ++i) {
        ComPtr<IXMLDOMNode> idNode;
        CheckHr(ids->get_item(i, idNode.ReleaseAndGetAddressOf()));
        bool ok = false;
        std::u16string id = TypedText(idNode.Get(), &ok);
        // An id that cannot be read matches no lot.
        if (ok) index->firstIdNode.try_emplace(std::move(id), idNode);
      }
      m_index = std::move(index);
    }

    const std::u16string id = AnsiToUtf16(m_fields["id"]);
    if (auto found = m_index->firstIdNode.find(id); found != m_index->firstIdNode.end()) {
      ComPtr<IXMLDOMNode> product;
      CheckHr(found->second->get_parentNode(product.ReleaseAndGetAddressOf()));
      if (!product) throw ComError(E_POINTER);
      m_fields["status"] = "updated";

      ComPtr<IXMLDOMNode> status;
      if (product->selectSingleNode(u"status", status.ReleaseAndGetAddressOf()) == S_OK) {
        bool ok = false;
        if (TypedText(status.Get(), &ok) == kNotInteresting && ok) return true;
      }
      WideTexts& wide = ThreadWideTexts();
      m_fields.ForEach([&](const std::string& name, const std::string& value) {
        AssignAnsiAsUtf16(name, wide.name);
        ComPtr<IXMLDOMNode> child;
        if (product->selectSingleNode(wide.name, child.ReleaseAndGetAddressOf()) != S_OK) {
          // A product the host made, or one cut short by an earlier failure,
          // may lack a child; it gets one so that it holds the whole lot.
          if (!m_factory) return;
          child = AppendNewElement(m_factory, product.Get(), wide.name);
        }
        AssignAnsiAsUtf16(value, wide.value);
        PutText(child.Get(), wide.value);
      });
      return true;
    }

    if (!m_factory) {
      if (m_reportedMissingFactory) return true;
      m_reportedMissingFactory = true;
      throw ComError(E_POINTER);
    }
    WideTexts& wide = ThreadWideTexts();
    AssignAnsiAsUtf16("product", wide.name);
    ComPtr<IXMLDOMNode> product = AppendNewElement(m_factory, m_results, wide.name);
    m_fields.ForEach([&](const std::string& name, const std::string& value) {
      AssignAnsiAsUtf16(name, wide.name);
      ComPtr<IXMLDOMNode> child = AppendNewElement(m_factory, product.Get(), wide.name);
      AssignAnsiAsUtf16(value, wide.value);
      PutText(child.Get(), wide.value);
      if (name == "id") m_index->firstIdNode.try_emplace(id, child);
    });
  } catch (const ComError& error) {
    AfxMessageBox(error.ErrorMessage(), MB_ICONERROR);
  }
  return true;
}
