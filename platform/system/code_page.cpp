// The ANSI code page and its conversions. The code page is read from the
// environment the way setlocale would pick LC_CTYPE, but without calling it:
// the host may have its own locale and a plug-in must not change it.
#include "platform/system/code_page.h"

#include <iconv.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace korrin::platform {

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// A code page as the conversions use it. Entries are never freed, so the
// reference that AnsiCodePage returns stays valid after an override.
struct CodePage {
  std::string name;
  bool utf8;
};

std::mutex g_codePagesMutex;
std::deque<CodePage> g_codePages;  // under g_codePagesMutex
std::atomic<const CodePage*> g_current{nullptr};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Lower case letters and digits only: "UTF-8", "utf8" and "Utf_8" compare equal.
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(Lower(c));
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The usual spelling of a charset name, as iconv and people write it.
std::string Normalised(std::string_view charset) {
  const std::string folded = Folded(charset);
  if (folded.empty() || folded == "utf8" || folded == "ascii" || folded == "usascii" || folded == "ansix341968" ||
      folded == "ansix341986" || folded == "646" || folded == "iso646us")
    return "UTF-8";
  if (StartsWith(folded, "iso8859") && folded.size() > 7) return "ISO-8859-" + folded.substr(7);
  if (folded == "eucjp") return "EUC-JP";
  if (folded == "euckr") return "EUC-KR";
  if (folded == "euctw") return "EUC-TW";
  if (folded == "koi8r") return "KOI8-R";
  if (folded == "koi8u") return "KOI8-U";
  if (folded == "sjis" || folded == "shiftjis") return "SHIFT_JIS";
  if (folded == "big5hkscs") return "BIG5-HKSCS";
  if (StartsWith(folded, "cp") && folded.size() > 2 && folded.find_first_not_of("0123456789", 2) == std::string::npos)
    return "CP" + folded.substr(2);
  std::string out(charset);
  for (char& c : out) c = Upper(c);
  return out;
}

bool IconvKnows(const std::string& name) {
  const iconv_t to = iconv_open(kUtf16, name.c_str());
  if (to == kNoDescriptor) return false;
  iconv_close(to);
  const iconv_t from = iconv_open(name.c_str(), kUtf16);
  if (from == kNoDescriptor) return false;
  iconv_close(from);
  return true;
}

const CodePage* Intern(std::string name) {
  if (name != "UTF-8" && !IconvKnows(name)) name = "UTF-8";
  std::lock_guard lock(g_codePagesMutex);
  for (const CodePage& page : g_codePages)
    if (page.name == name) return &page;
  const bool utf8 = name == "UTF-8";
  return &g_codePages.emplace_back(CodePage{std::move(name), utf8});
}

// LC_ALL overrides LC_CTYPE, which overrides LANG; an empty variable counts as unset.
std::string LocaleFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

const CodePage* Current() {
  const CodePage* page = g_current.load(std::memory_order_acquire);
  if (page != nullptr) return page;
  const CodePage* fresh = Intern(CodePageOfLocale(LocaleFromEnvironment()));
  // Another thread may have got there first; either answer is the same page.
  if (g_current.compare_exchange_strong(page, fresh, std::memory_order_acq_rel)) return fresh;
  return page;
}

// One pair of iconv descriptors per thread, reopened when the code page
// changes: iconv descriptors keep state and must not be shared.
class Converters {
 public:
  ~Converters() { Close(); }

  iconv_t ToUtf16(const CodePage* page) {
    Select(page);
    if (toUtf16_ == kNoDescriptor) toUtf16_ = iconv_open(kUtf16, page->name.c_str());
    return toUtf16_;
  }
  iconv_t FromUtf16(const CodePage* page) {
    Select(page);
    if (fromUtf16_ == kNoDescriptor) fromUtf16_ = iconv_open(page->name.c_str(), kUtf16);
    return fromUtf16_;
  }

 private:
  void Select(const CodePage* page) {
    if (page == page_) return;
    Close();
    page_ = page;
  }
  void Close() {
    if (toUtf16_ != kNoDescriptor) iconv_close(toUtf16_);
    if (fromUtf16_ != kNoDescriptor) iconv_close(fromUtf16_);
    toUtf16_ = fromUtf16_ = kNoDescriptor;
  }

  const CodePage* page_ = nullptr;
  iconv_t toUtf16_ = kNoDescriptor;
  iconv_t fromUtf16_ = kNoDescriptor;
};

thread_local Converters t_converters;

}  // namespace

std::string CodePageOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return "UTF-8";
  // language[_territory][.codeset][@modifier]
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return "UTF-8";
  std::string_view charset = locale.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  return Normalised(charset);
}

const std::string& AnsiCodePage() { return Current()->name; }

void OverrideAnsiCodePage(std::string name) {
  const CodePage* page = Intern(name.empty() ? CodePageOfLocale(LocaleFromEnvironment()) : Normalised(name));
  g_current.store(page, std::memory_order_release);
}

std::u16string AnsiToUtf16(std::string_view text) {
  const CodePage* page = Current();
  if (page->utf8) return Utf8ToUtf16(text);
  if (text.empty()) return {};
  const iconv_t cd = t_converters.ToUtf16(page);
  if (cd == kNoDescriptor) return Utf8ToUtf16(text);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  std::u16string out(text.size() + 4, u'\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  std::size_t used = 0;  // units written
  while (true) {
    char* outPtr = reinterpret_cast<char*>(out.data() + used);
    std::size_t outLeft = (out.size() - used) * sizeof(char16_t);
    const bool flushing = inLeft == 0;  // last, put the shift state back to the initial one
    const std::size_t result =
        flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    used = out.size() - outLeft / sizeof(char16_t);
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    if (error == E2BIG) {
      out.resize(out.size() * 2);
    } else if (error == EILSEQ || error == EINVAL) {
      // A byte that does not decode (or a sequence cut short at the end): one
      // replacement character for it, then go on after it.
      if (used == out.size()) out.resize(out.size() * 2);
      out[used++] = u'\uFFFD';
      ++in;
      --inLeft;
    } else {
      break;
    }
  }
  out.resize(used);
  return out;
}

void AssignAnsiAsUtf16(std::string_view text, std::u16string& out) {
  if (Current()->utf8) {
    out.clear();
    return AppendUtf8AsUtf16(text, out);
  }
  out = AnsiToUtf16(text);
}

std::string Utf16ToAnsi(std::u16string_view text) {
  const CodePage* page = Current();
  if (page->utf8) return Utf16ToUtf8(text);
  if (text.empty()) return {};
  const iconv_t cd = t_converters.FromUtf16(page);
  if (cd == kNoDescriptor) return Utf16ToUtf8(text);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  std::string out(text.size() + 8, '\0');
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(char16_t);
  std::size_t used = 0;
  while (true) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const bool flushing = inLeft == 0;
    const std::size_t result =
        flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    used = out.size() - outLeft;
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    if (error == E2BIG) {
      out.resize(out.size() * 2);
    } else if (error == EILSEQ || error == EINVAL) {
      // A character the code page lacks, or a lone surrogate: "?" in its place,
      // written through iconv so that a stateful code page stays in step.
      std::size_t skip = sizeof(char16_t);
      const char16_t* unit = reinterpret_cast<const char16_t*>(in);
      if (inLeft >= 2 * sizeof(char16_t) && unit[0] >= 0xD800 && unit[0] <= 0xDBFF && unit[1] >= 0xDC00 &&
          unit[1] <= 0xDFFF)
        skip = 2 * sizeof(char16_t);
      static const char16_t kQuestion = u'?';
      while (true) {
        char* qIn = reinterpret_cast<char*>(const_cast<char16_t*>(&kQuestion));
        std::size_t qLeft = sizeof kQuestion;
        outPtr = out.data() + used;
        outLeft = out.size() - used;
        const std::size_t q = iconv(cd, &qIn, &qLeft, &outPtr, &outLeft);
        const int qError = errno;
        used = out.size() - outLeft;
        if (q == static_cast<std::size_t>(-1) && qError == E2BIG) {
          out.resize(out.size() * 2);
          continue;
        }
        if (q == static_cast<std::size_t>(-1)) {
          if (used == out.size()) out.resize(out.size() * 2);
          out[used++] = '?';
        }
        break;
      }
      in += skip;
      inLeft -= skip;
    } else {
      break;
    }
  }
  out.resize(used);
  return out;
}

}  // namespace korrin::platform
