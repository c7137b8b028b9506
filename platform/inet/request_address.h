// The absolute address a request goes out to, built from the connection's
// server and port and the request's object.
#pragma once

#include <optional>
#include <string>

#include "platform/inet/internet.h"

namespace korrin::platform::inet {

// "http://server[:port]/object" (or "https://"), the port left out when it is
// the scheme's default. Spaces, "#" and control characters in the object are
// %-escaped: libcurl refuses the first and third and would cut the address at
// the second. Empty when the server name cannot be part of an address.
std::optional<std::string> RequestAddress(bool secure, const std::string& server, INTERNET_PORT port,
                                          const std::string& object);

}  // namespace korrin::platform::inet
