// The module context: which module's code is running, and so whose application
// name titles message boxes and goes out as the user agent. A plug-in's name is
// its file name without extension; the host's is its program name.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace korrin::platform {

class ModuleContext {
 public:
  explicit ModuleContext(std::string appName) : appName_(std::move(appName)) {}
  const std::string& AppName() const { return appName_; }

  // The context of the module whose code contains `address` (found with dladdr).
  static ModuleContext ForAddress(const void* address);
  // A module's name from its file's path: no directory, no extension
  // ("/x/korrin_us.so" gives "korrin_us", "libz.so.1" gives "libz").
  static std::string NameFromPath(std::string_view path);

 private:
  std::string appName_;
};

// The calling thread's current context; the host program's until a guard
// makes another one current.
const ModuleContext& CurrentModuleContext();

// Makes a context current for a scope and restores the caller's on every way
// out, exceptions included.
class ModuleContextGuard {
 public:
  // The context must outlive the guard: a temporary would not.
  explicit ModuleContextGuard(const ModuleContext& context);
  explicit ModuleContextGuard(ModuleContext&&) = delete;
  ~ModuleContextGuard();
  ModuleContextGuard(const ModuleContextGuard&) = delete;
  ModuleContextGuard& operator=(const ModuleContextGuard&) = delete;

 private:
  const ModuleContext* previous_;
};

}  // namespace korrin::platform

// The current module's application name.
const char* AfxGetAppName();
