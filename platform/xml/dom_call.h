// Runs the body of a DOM method so that no exception leaves it: the engine
// may throw on memory exhaustion or a bad query.
#pragma once

#include <new>
#include <pugixml.hpp>

#include "platform/com/faults.h"
#include "platform/com/hresult.h"

namespace korrin::platform::xml {

template <class Body>
HRESULT DomCall(const char* operation, Body&& body) noexcept {
  try {
    if (const HRESULT injected = InjectedFailure(operation); FAILED(injected)) return injected;
    return body();
  } catch (const pugi::xpath_exception&) {
    return E_INVALIDARG;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace korrin::platform::xml
