// Runs the built korrin program (or another test program) as a child process
// with a controlled environment and collects its output and exit status.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korrin::host::testing {

struct ProcessResult {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;     // the signal that ended it, 0 for a normal exit
  std::string out;
  std::string err;
};

// The environment of the test process without anything that would steer
// korrin (KORRIN_*, XDG_*, HOME, NO_COLOR, proxies), plus `extra`.
using Environment = std::map<std::string, std::string>;

// Where the child's standard output goes: a pipe, or a pseudo-terminal for
// what a program prints only on a terminal.
enum class StandardOutput { kPipe, kTerminal };

class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const Environment& extra, StandardOutput output = StandardOutput::kPipe);
  ~ChildProcess();  // kills a child that is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads its output to the end and waits for it; a child that runs past
  // `limitSeconds` is killed (its result then shows SIGKILL).
  ProcessResult Wait(int limitSeconds = 60);
  // One line of standard output (without the newline), or nothing at the end
  // of the output or after `limitSeconds`. What it read stays in the result.
  std::optional<std::string> ReadLine(int limitSeconds = 30);
  void Signal(int signal) const;

 private:
  bool Pump(int timeoutMilliseconds);

  pid_t pid_ = -1;
  int outPipe_ = -1;
  int errPipe_ = -1;
  std::string out_;
  std::string err_;
  std::size_t lineStart_ = 0;
};

// The built korrin.
class KorrinProcess : public ChildProcess {
 public:
  KorrinProcess(const std::vector<std::string>& arguments, const Environment& extra,
                StandardOutput output = StandardOutput::kPipe)
      : ChildProcess(KORRIN_EXECUTABLE, arguments, extra, output) {}
};

ProcessResult RunKorrin(const std::vector<std::string>& arguments, const Environment& extra);

// The folder of the built korrin and the plug-ins.
std::filesystem::path BinaryFolder();

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace korrin::host::testing
