// Message boxes. The plug-ins call AfxMessageBox; what the user sees depends on
// the sink the host installed: a Qt message box in a GUI host, one line
// "title: text" on standard error otherwise, a recording sink in tests. The
// title is the current module context's application name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

int AfxMessageBox(const std::string& text, UINT type = MB_OK);

namespace korrin::platform {

struct MessageBoxRequest {
  std::string title;
  std::string text;
  UINT type;
};

using MessageSink = std::function<int(const MessageBoxRequest&)>;

// Installs a sink and returns the one it replaces; an empty sink restores the
// standard-error default.
MessageSink SetMessageSink(MessageSink sink);

// Records every message box for the life of a scope (tests).
class RecordingMessageSink {
 public:
  RecordingMessageSink();
  ~RecordingMessageSink();
  RecordingMessageSink(const RecordingMessageSink&) = delete;
  RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

  const std::vector<MessageBoxRequest>& Messages() const { return messages_; }
  // Just the texts, in order.
  std::vector<std::string> Texts() const;
  void Clear() { messages_.clear(); }

 private:
  std::vector<MessageBoxRequest> messages_;
  MessageSink previous_;
};

}  // namespace korrin::platform
