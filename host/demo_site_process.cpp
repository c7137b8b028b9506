/*
 * Runs a server program as a child process and talks to it over loopback HTTP. The constructor
 * gives the child the write end of a pipe as its standard output, and the first line read back
 * yields the port that AdvanceClock later posts to. The destructor, and a constructor that got an
 * unexpected first line, both end the child through StopChild.
 */
#include "host/demo_site_process.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/errors.h"

extern char** environ;

namespace korrin::host {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);
constexpr std::string_view kListeningPrefix = "korrin-demo-site listening on 127.0.0.1:";

// The first line the child writes, or empty when none comes in time.
std::string ReadFirstLine(int descriptor) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  // A pipe may deliver the line in pieces, so they are collected until a newline shows up. The
  // time left is worked out anew on each pass, so a child that writes slowly cannot stretch the
  // wait.
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[256];
    const ssize_t read = ::read(descriptor, buffer, sizeof buffer);
    // Zero means the write end was closed before a full line came. The unfinished text is dropped,
    // and the constructor takes the empty result as a failed start.
    if (read <= 0) return {};
    line.append(buffer, static_cast<std::size_t>(read));
  }
  return line.substr(0, line.find('\n'));
}

void StopChild(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has ended,
    // which also reaps it so that no zombie stays behind.
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

std::filesystem::path DemoSiteProgram() {
  if (const char* configured = std::getenv("KORRIN_DEMO_SITE"); configured && *configured) return configured;
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path(".") : self.parent_path()) / "korrin-demo-site";
}

DemoSiteProcess::DemoSiteProcess(const std::filesystem::path& program, std::uint32_t seed) {
  if (!std::filesystem::exists(program)) throw CommandError("the demo site " + program.string() + " is not there");
  int output[2];
  // O_CLOEXEC keeps both pipe ends from leaking into the child. The copy that dup2 makes on its
  // standard output does not carry the flag and so survives the exec.
  if (pipe2(output, O_CLOEXEC) != 0) throw CommandError("cannot start the demo site: no pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  const std::string programText = program.string();
  const std::string seedText = std::to_string(seed);
  const char* arguments[] = {programText.c_str(), "--port", "0", "--seed", seedText.c_str(), nullptr};
  const int spawned =
      posix_spawn(&pid_, programText.c_str(), &actions, nullptr, const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write end: while it stayed open, a child that died early would
  // cause no end of file, and ReadFirstLine would wait out its full 10 seconds.
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    throw CommandError("cannot start the demo site " + programText);
  }

  const std::string line = ReadFirstLine(output[0]);
  close(output[0]);
  if (line.rfind(kListeningPrefix, 0) != 0) {
    StopChild(pid_);
    throw CommandError("the demo site did not start (it said \"" + line + "\")");
  }
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(kListeningPrefix.size())));
}

DemoSiteProcess::~DemoSiteProcess() { StopChild(pid_); }

void DemoSiteProcess::AdvanceClock(int minutes) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  const auto answer = client.Post(("/clock/advance?minutes=" + std::to_string(minutes)).c_str());
  if (!answer || answer->status != 200) throw CommandError("the demo site did not move its clock on");
}

}  // namespace korrin::host
