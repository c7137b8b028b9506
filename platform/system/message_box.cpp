// Message boxes go to a sink that the host chooses; without one, a line on
// standard error, so that a plug-in run from a script still tells its failures.
#include "platform/system/message_box.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/system/module_context.h"

namespace korrin::platform {

namespace {

std::mutex g_sinkMutex;
MessageSink g_sink;  // empty: the standard-error default

int WriteToStandardError(const MessageBoxRequest& request) {
  // One write of the whole line, so that lines of two threads do not mix.
  const std::string line = request.title + ": " + request.text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return IDOK;
}

}  // namespace

MessageSink SetMessageSink(MessageSink sink) {
  std::lock_guard lock(g_sinkMutex);
  return std::exchange(g_sink, std::move(sink));
}

RecordingMessageSink::RecordingMessageSink()
    : previous_(SetMessageSink([this](const MessageBoxRequest& request) {
        messages_.push_back(request);
        return IDOK;
      })) {}

RecordingMessageSink::~RecordingMessageSink() { SetMessageSink(std::move(previous_)); }

std::vector<std::string> RecordingMessageSink::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(messages_.size());
  for (const auto& message : messages_) texts.push_back(message.text);
  return texts;
}

}  // namespace korrin::platform

int AfxMessageBox(const std::string& text, UINT type) {
  using namespace korrin::platform;
  const MessageBoxRequest request{CurrentModuleContext().AppName(), text, type};
  MessageSink sink;
  {
    // A copy, called outside the lock: a sink may wait for the user, or show
    // a message box of its own.
    std::lock_guard lock(g_sinkMutex);
    sink = g_sink;
  }
  return sink ? sink(request) : WriteToStandardError(request);
}
