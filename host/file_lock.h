// An exclusive advisory lock (flock) on a lock file, taken with a bounded wait.
#pragma once

#include <chrono>
#include <filesystem>

namespace korrin::host {

class FileLock {
 public:
  // Creates the lock file if needed and waits up to `timeout` for the lock.
  // Throws StoreBusyError when the wait runs out, CommandError when the file
  // cannot be opened.
  FileLock(const std::filesystem::path& path, std::chrono::milliseconds timeout);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int descriptor_ = -1;
};

}  // namespace korrin::host
