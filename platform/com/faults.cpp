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

std::atomic<bool> any_armed{false};
std::mutex armed_mutex;
std::vector<ArmedFailure> armed;

}  // namespace

void FailOperation(std::string name, HRESULT code, unsigned skip, unsigned times) {
  std::lock_guard lock(armed_mutex);
  armed.push_back({std::move(name), code, skip, times});
  any_armed = true;
}

void ClearFailures() {
  std::lock_guard lock(armed_mutex);
  armed.clear();
  any_armed = false;
}

HRESULT InjectedFailure(std::string_view name) {
  if (!any_armed.load(std::memory_order_relaxed)) return S_OK;
  std::lock_guard lock(armed_mutex);
  for (auto it = armed.begin(); it != armed.end(); ++it) {
    if (it->name != name) continue;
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
