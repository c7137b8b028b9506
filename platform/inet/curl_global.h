// libcurl's process-wide set-up, done once before the first easy handle.
#pragma once

namespace korrin::platform::inet {
void EnsureCurlInitialized();
}
