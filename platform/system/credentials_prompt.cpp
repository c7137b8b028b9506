// The credentials prompt. WinInet shows its own dialog on a 401; here the
// default asks on the controlling terminal, and only when the program runs
// interactively, so that a script or a test never waits for input.
#include "platform/system/credentials_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

namespace korrin::platform {

namespace {

std::mutex g_promptMutex;
CredentialsPrompt g_prompt;  // empty: the terminal default

class Terminal {
 public:
  Terminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~Terminal() {
    if (fd_ >= 0) close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int fd() const { return fd_; }

  bool Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // One line without its end; nullopt at end of input (the user gave up).
  std::optional<std::string> ReadLine() {
    std::string line;
    while (true) {
      char c;
      const ssize_t n = read(fd_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (line.empty()) return std::nullopt;
        break;
      }
      if (c == '\n') break;
      line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  int fd_;
};

// Turns echo off for its life and back on on every way out.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;  // the newline still shows, so the next output starts a line
    active_ = tcsetattr(fd_, TCSANOW, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(fd_, TCSANOW, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

std::optional<Credentials> AskOnTerminal(const CredentialsRequest& request) {
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) return std::nullopt;
  Terminal terminal;
  if (terminal.fd() < 0) return std::nullopt;
  if (!terminal.Write(request.title + ": " + request.server + " asks for a user name and password\n"))
    return std::nullopt;
  if (!terminal.Write("User name: ")) return std::nullopt;
  std::optional<std::string> user = terminal.ReadLine();
  if (!user) return std::nullopt;
  if (!terminal.Write("Password: ")) return std::nullopt;
  std::optional<std::string> password;
  {
    EchoOff echoOff(terminal.fd());
    password = terminal.ReadLine();
  }
  if (!password) {
    terminal.Write("\n");
    return std::nullopt;
  }
  return Credentials{std::move(*user), std::move(*password)};
}

}  // namespace

CredentialsPrompt SetCredentialsPrompt(CredentialsPrompt prompt) {
  std::lock_guard lock(g_promptMutex);
  return std::exchange(g_prompt, std::move(prompt));
}

std::optional<Credentials> PromptForCredentials(const CredentialsRequest& request) {
  CredentialsPrompt prompt;
  {
    std::lock_guard lock(g_promptMutex);
    prompt = g_prompt;
  }
  return prompt ? prompt(request) : AskOnTerminal(request);
}

}  // namespace korrin::platform
