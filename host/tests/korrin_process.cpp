/*
 * Runs a program as a child process with a controlled environment and collects what it prints. The
 * constructor forks with standard error on a pipe and standard output on a pipe or a
 * pseudo-terminal. ReadLine and Wait both take in data through Pump, which fills out_ and err_.
 * Wait also reaps the child and sets pid_ to -1, after which Signal and the destructor no longer
 * touch the process.
 */
#include "host/tests/korrin_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace korrin::host::testing {

namespace {

// Picks the inherited variables that could change a run, such as the proxy settings, so that
// results do not depend on the shell the tests start from.
bool SteersKorrin(const std::string& name) {
  static const char* const kPrefixes[] = {"KORRIN_", "XDG_"};
  for (const char* prefix : kPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  static const char* const kNames[] = {"HOME",        "NO_COLOR",  "http_proxy", "HTTP_PROXY", "https_proxy",
                                       "HTTPS_PROXY", "all_proxy", "ALL_PROXY",  "no_proxy",   "NO_PROXY"};
  for (const char* known : kNames) {
    if (name == known) return true;
  }
  return false;
}

std::vector<std::string> ChildEnvironment(const Environment& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // The filter applies to inherited entries only: a KORRIN_STORE from the shell is dropped, one
    // in extra is added below. Names in extra are skipped here so that they do not appear twice.
    if (!SteersKorrin(name) && !extra.contains(name)) entries.push_back(text);
  }
  for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into texts, which must stay alive and unchanged while they are used. The null
// at the end is how execve finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::filesystem::path BinaryFolder() { return std::filesystem::path(KORRIN_EXECUTABLE).parent_path(); }

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const Environment& extra, StandardOutput output) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = ChildEnvironment(extra);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);

  int out[2];
  int err[2];
  // Close-on-exec keeps these ends out of other children. A second korrin holding a copy of a
  // write end would keep this pipe from ending. dup2 clears the flag on the child's own copies.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (output == StandardOutput::kTerminal) {
    ::close(out[0]);
    ::close(out[1]);
    out[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (out[0] < 0 || ::grantpt(out[0]) != 0 || ::unlockpt(out[0]) != 0) throw std::runtime_error("no terminal");
    out[1] = ::open(::ptsname(out[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (out[1] < 0) throw std::runtime_error("cannot open the terminal");
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    ::execve(argvPointers[0], argvPointers.data(), envpPointers.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  outPipe_ = out[0];
  errPipe_ = err[0];
}

ChildProcess::~ChildProcess() {
  // Reached with a live child when a test returns early, for example on a failed ASSERT.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (outPipe_ >= 0) ::close(outPipe_);
  if (errPipe_ >= 0) ::close(errPipe_);
}

// Moves what is ready from the pipes into the buffers; false once both ended.
bool ChildProcess::Pump(int timeoutMilliseconds) {
  // poll skips negative descriptors, so a pipe that has ended can keep its place here.
  pollfd descriptors[2] = {{outPipe_, POLLIN, 0}, {errPipe_, POLLIN, 0}};
  if (outPipe_ < 0 && errPipe_ < 0) return false;
  const int ready = ::poll(descriptors, 2, timeoutMilliseconds);
  if (ready < 0 && errno != EINTR) return false;
  int* pipes[2] = {&outPipe_, &errPipe_};
  std::string* buffers[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    if (*pipes[i] < 0 || descriptors[i].revents == 0) continue;
    char chunk[4096];
    const ssize_t got = ::read(*pipes[i], chunk, sizeof chunk);
    // On Linux, reading a pseudo-terminal whose other side is closed fails with EIO, so an error
    // other than EINTR counts as the end, like 0.
    if (got > 0) {
      buffers[i]->append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ::close(*pipes[i]);
      *pipes[i] = -1;
    }
  }
  return outPipe_ >= 0 || errPipe_ >= 0;
}

std::optional<std::string> ChildProcess::ReadLine(int limitSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  while (true) {
    // lineStart_ marks what has been handed out, while out_ keeps everything, so Wait still
    // returns the lines read here.
    if (const auto newline = out_.find('\n', lineStart_); newline != std::string::npos) {
      std::string line = out_.substr(lineStart_, newline - lineStart_);
      lineStart_ = newline + 1;
      return line;
    }
    if (std::chrono::steady_clock::now() >= deadline || !Pump(100)) return std::nullopt;
  }
}

ProcessResult ChildProcess::Wait(int limitSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  // Output is drained before waitpid, because a child blocked on a full pipe would not exit.
  while (Pump(100)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      break;
    }
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  ProcessResult result;
  result.out = out_;
  result.err = err_;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

void ChildProcess::Signal(int signal) const {
  if (pid_ > 0) ::kill(pid_, signal);
}

ProcessResult RunKorrin(const std::vector<std::string>& arguments, const Environment& extra) {
  return KorrinProcess(arguments, extra).Wait();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korrin-host-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace korrin::host::testing
