/*
 * Turns the nodes below an element into the text a reader would see. AppendInnerText walks them
 * and reports text, blocks, line breaks and cells to a DisplayedTextWriter, which holds separators
 * back until more visible text arrives. A count of the open preformatted elements decides whether
 * white space is collapsed or kept. Finish has to come last, as it trims the result in place.
 */
#include "platform/html/html_inner_text.h"

#include <algorithm>
#include <string_view>

#include "platform/html/html_tag_kinds.h"
#include "platform/html/html_tree.h"

namespace korrin::platform {
namespace {

// Serves both UTF-8 bytes and UTF-16 units. A no-break space is not in the list, so it is neither
// collapsed nor trimmed.
template <class Char>
bool IsCollapsibleSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Separators are only remembered until the next visible text decides which
// one wins (a line break beats a tab beats a space), so none ever lands at
// the start or the end of the text.
class DisplayedTextWriter {
 public:
  // Text already in the output lies before start_; it neither counts as visible text nor gets
  // trimmed.
  explicit DisplayedTextWriter(Utf16Writer& out) : out_(out), start_(out.Text().size()) {}

  // Asks for at least one break, while ForceLineBreak adds one: "</p><p>" gives a single new line,
  // "<br><br>" gives two.
  void BreakLine() { pending_breaks_ = std::max(pending_breaks_, 1); }
  void ForceLineBreak() { ++pending_breaks_; }
  void SeparateCell() { pending_tab_ = true; }

  void CollapsedText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (IsCollapsibleSpace(text[i])) {
        pending_space_ = true;
        ++i;
        continue;
      }
      // Words apart by one plain space need no collapsing: one run for all.
      std::size_t end = i;
      // For "Old lamp  x" the run takes "Old lamp" with its single space and stops at the double
      // one, which becomes one pending space before "x".
      while (end < text.size()) {
        if (!IsCollapsibleSpace(text[end])) {
          ++end;
        } else if (text[end] == ' ' && end + 1 < text.size() && !IsCollapsibleSpace(text[end + 1])) {
          end += 2;
        } else {
          break;
        }
      }
      Visible(text.substr(i, end - i));
      i = end;
    }
  }

  void PreformattedText(std::string_view text) {
    std::size_t line_start = 0;
    // Goes one step past the end so that a last line without '\n' is written too: "a\nb" writes
    // "a" at i = 1 and "b" at i = 3.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '\n') continue;
      std::string_view line = text.substr(line_start, i - line_start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // An empty line writes nothing, but its break still counts, so blank lines survive.
      if (!line.empty()) Visible(line);
      if (i < text.size()) ForceLineBreak();
      line_start = i + 1;
    }
  }

  // Trims what preformatted text may have left at either end.
  void Finish() {
    std::u16string& text = out_.Text();
    std::size_t end = text.size();
    while (end > start_ && IsCollapsibleSpace(text[end - 1])) --end;
    std::size_t begin = start_;
    while (begin < end && IsCollapsibleSpace(text[begin])) ++begin;
    // The tail is cut first, because end would be wrong once the head had been erased.
    text.resize(end);
    text.erase(start_, begin - start_);
  }

 private:
  void Visible(std::string_view text) {
    // Separators that come before the first visible text are dropped here.
    if (out_.Text().size() > start_) {
      if (pending_breaks_ > 0) {
        for (int i = 0; i < pending_breaks_; ++i) out_.AppendAscii("\r\n");
      } else if (pending_tab_) {
        out_.Push(u'\t');
      } else if (pending_space_) {
        out_.Push(u' ');
      }
    }
    pending_breaks_ = 0;
    pending_tab_ = false;
    pending_space_ = false;
    out_.AppendUtf8(text);
  }

  Utf16Writer& out_;
  std::size_t start_;
  int pending_breaks_ = 0;
  bool pending_tab_ = false;
  bool pending_space_ = false;
};

std::string_view NodeText(myhtml_tree_node_t* node) {
  std::size_t length = 0;
  const char* text = myhtml_node_text(node, &length);
  return text ? std::string_view(text, length) : std::string_view();
}

}  // namespace

void AppendInnerText(myhtml_tree_node_t* element, Utf16Writer& out) {
  DisplayedTextWriter writer(out);
  // The walk covers descendants only, so the element's own kind is counted here; without this, the
  // text of a <pre> itself would be collapsed.
  int preformatted_depth = IsPreformatted(myhtml_node_tag_id(element)) ? 1 : 0;
  WalkDescendants(
      element,
      [&](myhtml_tree_node_t* node) {
        const myhtml_tag_id_t tag = myhtml_node_tag_id(node);
        if (tag == MyHTML_TAG__TEXT) {
          if (preformatted_depth > 0)
            writer.PreformattedText(NodeText(node));
          else
            writer.CollapsedText(NodeText(node));
          return false;
        }
        if (!IsElement(node) || IsHiddenFromText(tag)) return false;
        if (tag == MyHTML_TAG_BR) {
          writer.ForceLineBreak();
          return false;
        }
        if (IsBlockElement(tag)) writer.BreakLine();
        if (IsPreformatted(tag)) ++preformatted_depth;
        return true;
      },
      [&](myhtml_tree_node_t* node) {
        const myhtml_tag_id_t tag = myhtml_node_tag_id(node);
        // Passes over the same nodes as on the way in, so that each decrement of the depth matches
        // an increment.
        if (!IsElement(node) || IsHiddenFromText(tag) || tag == MyHTML_TAG_BR) return;
        if (IsPreformatted(tag)) --preformatted_depth;
        if (IsBlockElement(tag)) writer.BreakLine();
        // The last cell of a row also leaves a tab pending, but the line break from the end of the
        // row beats it.
        if (IsTableCell(tag)) writer.SeparateCell();
      });
  writer.Finish();
}

}  // namespace korrin::platform
