// Connect and stall time-outs of every request: 60 s each by default;
// KORRIN_INET_TIMEOUT_SECONDS in the environment overrides both (for tests).
#pragma once

namespace korrin::platform::inet {
long TimeoutSeconds();
}
