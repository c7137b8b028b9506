// The module context. On Windows the framework switches module state when a
// plug-in export is entered; here a guard makes a context current for the
// calling thread, and dladdr tells which file a plug-in's code lives in.
#include "platform/system/module_context.h"

#include <dlfcn.h>

#include <cerrno>

namespace korrin::platform {

namespace {

thread_local const ModuleContext* t_current = nullptr;

const ModuleContext& HostContext() {
  static const ModuleContext host([] {
    const char* name = program_invocation_short_name;
    return std::string(name != nullptr && *name != '\0' ? name : "korrin");
  }());
  return host;
}

}  // namespace

std::string ModuleContext::NameFromPath(std::string_view path) {
  std::string_view name = path.substr(path.find_last_of('/') + 1);  // npos + 1 is 0
  // "libz.so.1.2": everything from ".so" on is the extension.
  for (std::size_t at = name.find(".so"); at != std::string_view::npos && at > 0; at = name.find(".so", at + 1)) {
    if (at + 3 == name.size() || name[at + 3] == '.') return std::string(name.substr(0, at));
  }
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

ModuleContext ModuleContext::ForAddress(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) != 0 && info.dli_fname != nullptr && *info.dli_fname != '\0') {
    std::string name = NameFromPath(info.dli_fname);
    if (!name.empty()) return ModuleContext(std::move(name));
  }
  return HostContext();  // not in any loaded file's code: count it as the host's
}

const ModuleContext& CurrentModuleContext() { return t_current != nullptr ? *t_current : HostContext(); }

ModuleContextGuard::ModuleContextGuard(const ModuleContext& context) : previous_(t_current) { t_current = &context; }

ModuleContextGuard::~ModuleContextGuard() { t_current = previous_; }

}  // namespace korrin::platform

const char* AfxGetAppName() { return korrin::platform::CurrentModuleContext().AppName().c_str(); }
