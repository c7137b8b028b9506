/*
 * Owns the storage that native pugixml code and the COM objects work on together, and loads and
 * writes its content as XML text. Every wrapper handed out shares ownership of that storage, so it
 * stays usable after the host document is destroyed.
 */
#include "platform/xml/host_document.h"

#include <new>

#include "platform/xml/dom_objects.h"
#include "platform/xml/dom_storage.h"
#include "platform/xml/dom_tree.h"

namespace korrin::platform::xml {
namespace {

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

}  // namespace

struct HostDocument::Shared : DomStorage {};

HostDocument::HostDocument() : shared_(std::make_shared<Shared>()) {}
HostDocument::~HostDocument() = default;

bool HostDocument::Parse(std::string_view text, std::string* error) {
  try {
    // Parsed aside, so that a failure leaves the current content as it is.
    pugi::xml_document parsed;
    // load_buffer works on its own copy, so `text` need not outlive the call. Empty input counts
    // as a failure, as it has no document element.
    const pugi::xml_parse_result result = parsed.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
      if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
      return false;
    }
    // Must come before the assignment: it follows parent links through the old nodes, which the
    // assignment frees.
    ForgetMainTree(*shared_);
    shared_->document = std::move(parsed);
    if (error) error->clear();
    return true;
  } catch (const std::bad_alloc&) {
    if (error) *error = "Out of memory";
    return false;
  }
}

std::string HostDocument::Serialize() const {
  std::string out;
  StringWriter writer(out);
  shared_->document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return out;
}

pugi::xml_document& HostDocument::Native() { return shared_->document; }

ComPtr<IXMLDOMNode> HostDocument::Node(pugi::xml_node node) {
  // A node of another document would be tied to the wrong storage.
  if (!node || node.root() != shared_->document) return {};
  // Each call makes a new object with its own slot, even for the same node.
  return WrapNode(shared_, pugi::xpath_node(node));
}

ComPtr<IXMLDOMDocument> HostDocument::Document() { return ComPtr<IXMLDOMDocument>::Attach(new DomDocument(shared_)); }

}  // namespace korrin::platform::xml
