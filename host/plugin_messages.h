// The plug-ins' message boxes while the host runs them: each is printed on
// standard error as "title: text", and the errors are kept so that the host
// can tell a failed search from a good one.
#pragma once

#include <string>
#include <vector>

#include "platform/system/message_box.h"

namespace korrin::host {

class PluginMessages {
 public:
  PluginMessages();
  ~PluginMessages();
  PluginMessages(const PluginMessages&) = delete;
  PluginMessages& operator=(const PluginMessages&) = delete;

  // The texts of the messages shown with the error icon.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
  platform::MessageSink previous_;
};

}  // namespace korrin::host
