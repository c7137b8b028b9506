// Temporary: lets the platform link while system/ is being written.
#include "platform/system/code_page.h"
#include "platform/system/message_box.h"
#include "platform/system/module_context.h"
#include "platform/system/string_map.h"
#include <cstdio>
namespace korrin::platform {
// Takes the text as UTF-8 whatever code page is set.
std::u16string AnsiToUtf16(std::string_view t) { return Utf8ToUtf16(t); }
std::string Utf16ToAnsi(std::u16string_view t) { return Utf16ToUtf8(t); }
static ModuleContext host_context("korrin");
const ModuleContext& CurrentModuleContext() { return host_context; }
ModuleContext ModuleContext::ForAddress(const void*) { return ModuleContext("module"); }
// The argument is ignored, so the host context stays current inside a guard's scope.
ModuleContextGuard::ModuleContextGuard(const ModuleContext&) : previous_(nullptr) {}
ModuleContextGuard::~ModuleContextGuard() {}
}  // namespace korrin::platform
// Reports the box as answered with OK, without waiting for anyone.
int AfxMessageBox(const std::string& text, UINT) { std::fprintf(stderr, "%s\n", text.c_str()); return IDOK; }
// string_map.cpp defines this operator and BucketOf too, and a program may hold just one
// definition, so the two files cannot be linked together.
std::string& CMapStringToString::operator[](std::string_view key) {
  auto& b = buckets_[BucketOf(key)];
  for (auto& e : b) if (e.first == key) return e.second;
  b.emplace_back(std::string(key), std::string());
  ++count_;
  return b.back().second;
}
std::size_t CMapStringToString::BucketOf(std::string_view key) {
  std::uint32_t h = 0;
  // Unsigned bytes keep values from 0x80 up from being added as negative numbers.
  for (unsigned char c : key) h = h * 33 + c;
  return h % kBuckets;
}
