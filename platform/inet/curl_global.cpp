#include "platform/inet/curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace korrin::platform::inet {

void EnsureCurlInitialized() {
  // curl_global_init is not thread-safe; it is never undone because plug-ins
  // may still hold handles while the process ends.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace korrin::platform::inet
