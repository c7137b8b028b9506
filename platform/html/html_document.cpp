// The HTML document object that CoCreateInstance makes, its markup services
// and the containers that ParseString fills.
#include <cstring>
#include <memory>
#include <string>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/html/html_call.h"
#include "platform/html/html_document_factory.h"
#include "platform/html/html_element_collection.h"
#include "platform/html/html_tree.h"
#include "platform/html/html_utf16_writer.h"
#include "platform/system/code_page.h"

namespace korrin::platform {
namespace {

// Pointers only mark where a parse goes; a parse always fills a whole new
// container, so they carry nothing.
class HtmlMarkupPointer final : public ComObject<IMarkupPointer> {
 private:
  ~HtmlMarkupPointer() override = default;
};

class HtmlMarkupContainer final : public ComObject<IMarkupContainer, IHTMLDocument3, IHTMLDocument> {
 public:
  explicit HtmlMarkupContainer(std::shared_ptr<const HtmlTree> tree) : tree_(std::move(tree)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IHTMLDocument::kIID) {
      if (!object) return E_POINTER;
      *object = nullptr;
      if (const HRESULT injected = InjectedFailure("IMarkupContainer::QueryInterface"); injected != S_OK)
        return injected;
    }
    return ComObject::QueryInterface(iid, object);
  }

  HRESULT getElementsByTagName(const std::u16string& tag_name, IHTMLElementCollection** elements) override {
    if (!elements) return E_POINTER;
    *elements = nullptr;
    return HtmlCall("IHTMLDocument3::getElementsByTagName", [&] {
      *elements = NewComObject<HtmlElementCollection>(tree_, tree_->ElementsByTagName(Utf16ToUtf8(tag_name)));
      return S_OK;
    });
  }

 private:
  ~HtmlMarkupContainer() override = default;

  std::shared_ptr<const HtmlTree> tree_;
};

class HtmlDocument final : public ComObject<IHTMLDocument2, IPersistStreamInit, IMarkupServices> {
 public:
  HRESULT InitNew() override {
    return HtmlCall("IPersistStreamInit::InitNew", [] { return S_OK; });
  }

  HRESULT CreateMarkupPointer(IMarkupPointer** pointer) override {
    if (!pointer) return E_POINTER;
    *pointer = nullptr;
    return HtmlCall("IMarkupServices::CreateMarkupPointer", [&] {
      *pointer = NewComObject<HtmlMarkupPointer>();
      return S_OK;
    });
  }

  HRESULT ParseString(const std::u16string& html, DWORD, IMarkupContainer** container, IMarkupPointer*,
                      IMarkupPointer*) override {
    if (!container) return E_POINTER;
    *container = nullptr;
    return HtmlCall("IMarkupServices::ParseString", [&] {
      // A buffer that is not zero-filled first: the engine copies what it keeps.
      const auto utf8 = std::make_unique_for_overwrite<char[]>(html.size() * kMaxUtf8BytesPerUtf16Unit);
      std::size_t length = Utf16ToUtf8(html, utf8.get());
      // The text is a zero-terminated string to the engine: it ends at the
      // first zero character. Only that character gives a zero byte, and what
      // comes before it converts the same without what follows.
      if (const void* zero = std::memchr(utf8.get(), 0, length))
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - utf8.get());
      std::shared_ptr<const HtmlTree> tree;
      if (const HRESULT hr = HtmlTree::Parse(std::string_view(utf8.get(), length), &tree); FAILED(hr)) return hr;
      *container = NewComObject<HtmlMarkupContainer>(std::move(tree));
      return S_OK;
    });
  }

 private:
  ~HtmlDocument() override = default;
};

}  // namespace

HRESULT CreateHtmlDocument(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  try {
    auto document = ComPtr<IHTMLDocument2>::Attach(NewComObject<HtmlDocument>());
    return document->QueryInterface(iid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace korrin::platform
