/*
 * Creates platform objects by class id, but only on a thread whose own count of CoInitialize calls
 * is above zero.
 */
#include "platform/com/co_initialize.h"

#include <string>

#include "platform/class_table.h"
#include "platform/com/faults.h"

namespace {
thread_local unsigned initialize_count = 0;
}

HRESULT CoInitialize(void*) { return initialize_count++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  // Without the check a surplus call would wrap the unsigned count round, and the thread would
  // look initialised.
  if (initialize_count > 0) --initialize_count;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (initialize_count == 0) return CO_E_NOTINITIALIZED;
  const auto* creatable = korrin::platform::FindCreatableClass(clsid);
  if (!creatable) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  // Comes after the other checks, so an injected fault never hides their codes.
  if (HRESULT hr = korrin::platform::InjectedFailure(std::string("CoCreateInstance:") + creatable->name); FAILED(hr))
    return hr;
  return creatable->create(iid, object);
}

namespace korrin::platform {
bool IsComInitialized() { return initialize_count > 0; }
}  // namespace korrin::platform
