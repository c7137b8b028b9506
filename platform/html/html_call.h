// The frame of every method of the HTML objects: the test hook first, then
// the body, with no exception let out.
#pragma once

#include <new>
#include <string_view>

#include "platform/com/faults.h"
#include "platform/com/hresult.h"

namespace korrin::platform {

// Callers clear their out parameters before, so that an armed code (a failure,
// or S_FALSE to stand for "nothing made") returns with nothing handed out.
template <class Body>
HRESULT HtmlCall(std::string_view operation, Body&& body) noexcept {
  try {
    if (const HRESULT injected = InjectedFailure(operation); injected != S_OK) return injected;
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace korrin::platform
