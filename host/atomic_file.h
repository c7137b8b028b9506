// Replacing a file so that a reader, or a crash at any moment, sees either the
// old content or the new one, never a mix.
#pragma once

#include <filesystem>
#include <string_view>

namespace korrin::host {

// Writes `content` to a temporary file in the same folder, syncs it, renames it
// over `path` and syncs the folder. Throws CommandError; on failure `path` is
// as it was and the temporary file is gone.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// The prefix of the temporary files that WriteFileAtomically makes for `path`.
std::string TemporaryFilePrefix(const std::filesystem::path& path);

}  // namespace korrin::host
