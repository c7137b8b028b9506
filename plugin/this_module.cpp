/*
 * Resolves the module context once, from this function's own address.
 */
#include "plugin/this_module.h"

const korrin::platform::ModuleContext& ThisModule() {
  static const auto context = korrin::platform::ModuleContext::ForAddress(reinterpret_cast<const void*>(&ThisModule));
  return context;
}
