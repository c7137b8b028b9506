/*
 * Keeps a locked list of armed failures that the calls of each named operation count down, beside
 * an atomic flag that ClearFailures alone lowers, so it stays up after the last entry is spent.
 */
#include "platform/com/faults.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace korrin::platform {
namespace {

struct ArmedFailure {
  std::string name;
  HRESULT code;
  unsigned skip;
  unsigned times;  // 0: without end
};

std::mutex armed_mutex;
std::vector<ArmedFailure> armed;

}  // namespace

namespace detail {
std::atomic<bool> anyFailureArmed{false};
}  // namespace detail

void FailOperation(std::string name, HRESULT code, unsigned skip, unsigned times) {
  std::lock_guard lock(armed_mutex);
  armed.push_back({std::move(name), code, skip, times});
  detail::anyFailureArmed = true;
}

void ClearFailures() {
  std::lock_guard lock(armed_mutex);
  armed.clear();
  detail::anyFailureArmed = false;
}

HRESULT detail::ArmedFailureFor(std::string_view name) {
  std::lock_guard lock(armed_mutex);
  for (auto it = armed.begin(); it != armed.end(); ++it) {
    if (it->name != name) continue;
    // With skip 1 and times 2, four calls give S_OK, the code, the code, then S_OK, the entry
    // being erased.
    if (it->skip > 0) {
      --it->skip;
      return S_OK;
    }
    const HRESULT code = it->code;
    if (it->times > 0 && --it->times == 0) armed.erase(it);
    return code;
  }
  return S_OK;
}

}  // namespace korrin::platform
