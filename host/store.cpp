/*
 * Opens the store under a lock and keeps it as an XML document in memory. The constructor takes
 * the lock, reads the file and then clears leftover temporary files, so a file that cannot be read
 * or parsed throws before any leftover is removed. Changes made through Root reach the disk when
 * Save is called.
 */
#include "host/store.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/atomic_file.h"
#include "host/errors.h"

namespace korrin::host {

namespace {

constexpr const char* kRootName = "korrin";

std::filesystem::path LockPathFor(const std::filesystem::path& path) {
  // Extends the whole file name: searches.xml gives searches.xml.lock.
  std::filesystem::path lock = path;
  lock += ".lock";
  return lock;
}

}  // namespace

FileLock Store::LockFor(const std::filesystem::path& path, std::chrono::milliseconds lockTimeout) {
  std::error_code error;
  if (const auto folder = path.parent_path(); !folder.empty()) {
    std::filesystem::create_directories(folder, error);
    if (error) throw CommandError("cannot create the store's folder " + folder.string() + ": " + error.message());
  }
  return FileLock(LockPathFor(path), lockTimeout);
}

// lock_ is built from path_, so path_ must stay declared before it in the class; members are
// initialised in order of declaration.
Store::Store(std::filesystem::path path, std::chrono::milliseconds lockTimeout)
    : path_(std::move(path)), lock_(LockFor(path_, lockTimeout)) {
  Read();
  RemoveLeftoverTemporaryFiles();
}

pugi::xml_node Store::Root() { return document_.Native().document_element(); }

void Store::Read() {
  std::ifstream file(path_, std::ios::binary);
  if (!file) {
    std::error_code error;
    // Only a file known to be absent counts as an empty store. One that exists but does not open,
    // or whose existence cannot be told, throws, so no later Save can replace it with an empty
    // document.
    if (std::filesystem::exists(path_, error) || error) {
      throw CommandError("cannot read the store " + path_.string() + ": " + std::strerror(errno));
    }
    document_.Native().append_child(kRootName);
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw CommandError("cannot read the store " + path_.string() + ": read error");

  const std::string notAStore = "the store " + path_.string() + " is not a korrin store (";
  const std::string leftAlone = "); it was left as it is";
  std::string parseError;
  if (!document_.Parse(text.str(), &parseError)) throw CommandError(notAStore + parseError + leftAlone);
  const pugi::xml_node root = Root();
  if (!root) throw CommandError(notAStore + "it holds no XML element" + leftAlone);
  if (std::strcmp(root.name(), kRootName) != 0) {
    throw CommandError(notAStore + "its root element is <" + root.name() + ">, not <korrin>" + leftAlone);
  }
}

// Only the holder of the lock writes temporary files, so any found now were
// left by a korrin that died while saving.
void Store::RemoveLeftoverTemporaryFiles() const {
  const std::string prefix = TemporaryFilePrefix(path_);
  std::filesystem::path folder = path_.parent_path();
  // A bare file name has an empty parent path, which directory_iterator cannot open.
  if (folder.empty()) folder = ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

void Store::Save() { WriteFileAtomically(path_, document_.Serialize()); }

}  // namespace korrin::host
