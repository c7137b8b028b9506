/*
 * Saves a file by filling a temporary one beside it and renaming that over the target. The order
 * matters: mode, content and sync come before the rename, and the folder is synced after it.
 * Failures up to the rename remove the temporary file and end in Fail.
 */
#include "host/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "host/errors.h"

namespace korrin::host {

namespace {

// The error number is a parameter because cleanup before the call may change errno.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw CommandError("cannot save " + path.string() + ": " + what + ": " + std::strerror(error));
}

// Tests kill a save between the write and the rename; the pause is bounded so
// that a stray setting cannot hang a user's korrin.
void PauseBeforeRenameForTests() {
  const char* value = std::getenv("KORRIN_TEST_PAUSE_BEFORE_RENAME");
  if (!value || !*value) return;
  constexpr double kLongestPauseSeconds = 60;
  const double seconds = std::strtod(value, nullptr);
  // Written as a negation so that NaN returns too; text that is not a number gives 0 and also
  // returns.
  if (!(seconds > 0)) return;
  std::this_thread::sleep_for(
      std::chrono::duration<double>(seconds < kLongestPauseSeconds ? seconds : kLongestPauseSeconds));
}

void WriteAll(int descriptor, std::string_view content, const std::filesystem::path& path) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0) {
      // A signal came before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      Fail("write", path, errno);
    }
    // A write may be short: if 4 of 10 bytes went out, the next round sends the other 6.
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) Fail("open folder " + folder.string(), path, errno);
  const int result = ::fsync(descriptor);
  // Kept now, since close may overwrite errno.
  const int error = errno;
  ::close(descriptor);
  if (result != 0) Fail("sync folder " + folder.string(), path, error);
}

}  // namespace

std::string TemporaryFilePrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp."; }

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent, and SyncFolder could not open an empty path.
  if (folder.empty()) folder = ".";
  // The same folder means the same file system, which rename needs. mkostemp replaces the X's in
  // place, so this string then names the real file.
  std::string temporary = (folder / (TemporaryFilePrefix(path) + "XXXXXX")).string();
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) Fail("create a temporary file in " + folder.string(), path, errno);
  try {
    // mkostemp makes the file private; a store the user opened up stays so.
    struct stat existing {};
    // If there is no file yet, stat fails and the private mode stays. The mask drops the file type
    // bits.
    if (::stat(path.c_str(), &existing) == 0 && ::fchmod(descriptor, existing.st_mode & 07777) != 0) {
      Fail("set the mode of " + temporary, path, errno);
    }
    WriteAll(descriptor, content, path);
    // Without this, a crash after the rename could leave the new name on a file whose data never
    // reached the disk.
    if (::fsync(descriptor) != 0) Fail("sync " + temporary, path, errno);
  } catch (...) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    throw;
  }
  // Outside the try block, so the handler cannot close the descriptor a second time.
  if (::close(descriptor) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail("close " + temporary, path, error);
  }
  PauseBeforeRenameForTests();
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail("rename " + temporary, path, error);
  }
  // The rename is durable only once the folder's entry is on disk.
  SyncFolder(folder, path);
}

}  // namespace korrin::host
