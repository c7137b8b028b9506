#include "host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "host/errors.h"

namespace korrin::host {

namespace {
constexpr std::chrono::milliseconds kRetryInterval{25};
}

FileLock::FileLock(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
  descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    throw CommandError("cannot open the lock file " + path.string() + ": " + std::strerror(errno));
  }
  // Polling rather than a blocking flock keeps the wait bounded without signals.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) {
      ::close(descriptor_);
      throw CommandError("cannot lock " + path.string() + ": " + std::strerror(error));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(descriptor_);
      char waited[32];
      std::snprintf(waited, sizeof waited, "%.1f", std::chrono::duration<double>(timeout).count());
      throw StoreBusyError("the store is in use by another korrin (lock " + path.string() + " still held after " +
                           waited + " s); nothing was changed");
    }
    std::this_thread::sleep_for(kRetryInterval);
  }
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock; the file stays, so that every
  // korrin locks the same inode.
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace korrin::host
