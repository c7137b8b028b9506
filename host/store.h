// The searches document on disk: locked for as long as a command works on it,
// read under the lock, saved atomically.
#pragma once

#include <chrono>
#include <filesystem>
#include <pugixml.hpp>

#include "host/file_lock.h"
#include "platform/xml/host_document.h"

namespace korrin::host {

class Store {
 public:
  // Takes the lock (the file beside `path` with ".lock" appended), then reads
  // the store; a missing store is an empty one. Throws StoreBusyError when the
  // lock is not had in time, CommandError when the file is not a store; the
  // file is never written then.
  Store(std::filesystem::path path, std::chrono::milliseconds lockTimeout);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The document whose nodes go to the plug-ins; it lives as long as the store.
  platform::xml::HostDocument& Document() { return document_; }
  // The <korrin> element.
  pugi::xml_node Root();

  void Save();

 private:
  static FileLock LockFor(const std::filesystem::path& path, std::chrono::milliseconds lockTimeout);
  void Read();
  void RemoveLeftoverTemporaryFiles() const;

  std::filesystem::path path_;
  FileLock lock_;
  platform::xml::HostDocument document_;
};

}  // namespace korrin::host
