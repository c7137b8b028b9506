#include "platform/html/html_tree.h"

#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace korrin::platform {

// One myhtml engine per thread: creating one is far dearer than a parse, and
// an engine must not parse on two threads at once.
class HtmlEngine {
 public:
  HtmlEngine() : myhtml_(myhtml_create()) {
    if (!myhtml_) throw std::bad_alloc();
    if (myhtml_init(myhtml_, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0) != MyHTML_STATUS_OK) {
      myhtml_destroy(myhtml_);
      throw std::bad_alloc();
    }
  }
  ~HtmlEngine() {
    if (spare_) myhtml_tree_destroy(spare_);
    myhtml_destroy(myhtml_);
  }
  HtmlEngine(const HtmlEngine&) = delete;
  HtmlEngine& operator=(const HtmlEngine&) = delete;

  // An empty tree for the next page, on the engine's own thread; null when
  // out of memory.
  myhtml_tree_t* TakeTree() {
    myhtml_tree_t* tree = nullptr;
    {
      std::lock_guard lock(spare_mutex_);
      std::swap(tree, spare_);
    }
    if (tree) {
      myhtml_tree_clean(tree);
      return tree;
    }
    tree = myhtml_tree_create();
    if (tree && myhtml_tree_init(tree, myhtml_) != MyHTML_STATUS_OK) {
      myhtml_tree_destroy(tree);
      return nullptr;
    }
    return tree;
  }

  // Keeps one finished tree for the next page: cleaning it keeps the memory
  // it grew, which spares the next page setting up and growing a new one.
  // The last page's tree may end on any thread.
  void GiveBack(myhtml_tree_t* tree) {
    {
      std::lock_guard lock(spare_mutex_);
      if (!spare_) {
        spare_ = tree;
        return;
      }
    }
    myhtml_tree_destroy(tree);
  }

 private:
  myhtml_t* myhtml_;
  std::mutex spare_mutex_;
  myhtml_tree_t* spare_ = nullptr;  // under spare_mutex_
};

namespace {

// Trees still alive when their thread ends keep the engine until they go.
std::shared_ptr<HtmlEngine> ThreadEngine() {
  thread_local std::shared_ptr<HtmlEngine> engine;
  if (!engine) engine = std::make_shared<HtmlEngine>();
  return engine;
}

}  // namespace

HRESULT HtmlTree::Parse(std::string_view utf8, std::shared_ptr<const HtmlTree>* tree) {
  std::shared_ptr<HtmlEngine> engine = ThreadEngine();
  myhtml_tree_t* raw = engine->TakeTree();
  if (!raw) return E_OUTOFMEMORY;
  std::shared_ptr<const HtmlTree> parsed;
  try {
    parsed = std::make_shared<const HtmlTree>(engine, raw);
  } catch (const std::bad_alloc&) {
    engine->GiveBack(raw);
    return E_OUTOFMEMORY;
  }
  if (myhtml_parse(raw, MyENCODING_UTF_8, utf8.data(), utf8.size()) != MyHTML_STATUS_OK) return E_FAIL;
  *tree = std::move(parsed);
  return S_OK;
}

HtmlTree::HtmlTree(std::shared_ptr<HtmlEngine> engine, myhtml_tree_t* tree) : engine_(std::move(engine)), tree_(tree) {}

HtmlTree::~HtmlTree() { engine_->GiveBack(tree_); }

std::vector<myhtml_tree_node_t*> HtmlTree::ElementsByTagName(std::string_view utf8_name) const {
  std::vector<myhtml_tree_node_t*> found;
  const bool all = utf8_name == "*";
  myhtml_tag_id_t wanted = MyHTML_TAG__UNDEF;
  if (!all) {
    if (utf8_name.empty()) return found;
    // The tree keeps tag names in lower case, the page's own unknown tags too.
    std::string lowered(utf8_name);
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    wanted = myhtml_tag_id_by_name(tree_, lowered.data(), lowered.size());
    if (wanted == MyHTML_TAG__UNDEF || wanted == MyHTML_TAG__TEXT || wanted == MyHTML_TAG__COMMENT ||
        wanted == MyHTML_TAG__DOCTYPE)
      return found;
  }
  WalkDescendants(
      Document(),
      [&](myhtml_tree_node_t* node) {
        const myhtml_tag_id_t tag = myhtml_node_tag_id(node);
        if (all ? IsElement(node) : tag == wanted) found.push_back(node);
        return true;
      },
      [](myhtml_tree_node_t*) {});
  return found;
}

std::vector<myhtml_tree_node_t*> ChildElements(myhtml_tree_node_t* parent) {
  std::vector<myhtml_tree_node_t*> children;
  // Room for a table row's cells at once, rather than growing one by one.
  children.reserve(8);
  for (myhtml_tree_node_t* child = myhtml_node_child(parent); child; child = myhtml_node_next(child))
    if (IsElement(child)) children.push_back(child);
  return children;
}

}  // namespace korrin::platform
