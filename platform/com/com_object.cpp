/*
 * Keeps one atomic, process-wide count of live objects, which ComObject raises when constructed
 * and lowers when destroyed.
 */
#include "platform/com/com_object.h"

namespace korrin::platform {
namespace {
std::atomic<std::size_t> live_objects{0};
}

std::size_t LiveComObjects() { return live_objects.load(); }

namespace detail {
void CountObjectCreated() { ++live_objects; }
void CountObjectDestroyed() { --live_objects; }
}  // namespace detail

}  // namespace korrin::platform
