/*
 * Installs a message sink for the object's lifetime, answers each request with IDOK, and puts the
 * previous sink back at the end, so nested objects must end in reverse order.
 */
#include "host/plugin_messages.h"

#include <cstdio>
#include <utility>

namespace korrin::host {

namespace {
constexpr UINT kIconMask = 0xF0;
}

PluginMessages::PluginMessages()
    : previous_(platform::SetMessageSink([this](const platform::MessageBoxRequest& request) {
        const std::string line = request.title + ": " + request.text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        // The type also carries the button choice, so the icon bits are singled out before
        // comparing.
        if ((request.type & kIconMask) == MB_ICONERROR) errors_.push_back(request.text);
        return IDOK;
      })) {}

PluginMessages::~PluginMessages() { platform::SetMessageSink(std::move(previous_)); }

}  // namespace korrin::host
