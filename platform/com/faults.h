// Test hook: makes a named platform creation or operation fail with a chosen
// result code, so that the failure paths of the plug-ins can be driven.
//
// Operation names are "Interface::method" ("IXMLDOMNode::selectNodes",
// "IMarkupServices::ParseString") and, for creations, "CoCreateInstance:"
// followed by the class ("CoCreateInstance:DOMDocument",
// "CoCreateInstance:HTMLDocument"). When nothing is armed the check costs one
// relaxed atomic load.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"

namespace korrin::platform {

// The operation's calls after the first `skip` ones fail with `code`, `times`
// times (0: every time from then on).
void FailOperation(std::string name, HRESULT code, unsigned skip = 0, unsigned times = 0);
void ClearFailures();

namespace detail {
extern std::atomic<bool> anyFailureArmed;
HRESULT ArmedFailureFor(std::string_view name);
}  // namespace detail

// S_OK, or the code an armed failure wants this call of `name` to return.
// Inline, since every platform call asks and almost never finds one armed.
inline HRESULT InjectedFailure(std::string_view name) {
  if (!detail::anyFailureArmed.load(std::memory_order_relaxed)) return S_OK;
  return detail::ArmedFailureFor(name);
}

// Arms failures for the life of a scope and clears all of them when it ends.
class ScopedFailure {
 public:
  ScopedFailure(std::string name, HRESULT code, unsigned skip = 0, unsigned times = 0) {
    FailOperation(std::move(name), code, skip, times);
  }
  ~ScopedFailure() { ClearFailures(); }
  ScopedFailure(const ScopedFailure&) = delete;
  ScopedFailure& operator=(const ScopedFailure&) = delete;
};

}  // namespace korrin::platform
