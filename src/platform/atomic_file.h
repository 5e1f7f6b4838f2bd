// Whole-file reads and crash-safe writes for the stores.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zd {

// Writes a temporary file next to `path`, flushes it to disk, renames it over `path` and
// flushes the folder, so a crash at any moment leaves either the old content or the new.
// On failure logs an error, removes the temporary file and returns false; the old file
// is left as it was. A failure to flush the folder (browser storage) is not an error.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

// The whole file; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Renames an unreadable file to "<name>.<tag>-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when
// that name is taken), never deleting or overwriting anything, and logs an error line.
// Returns the new path, or an empty path when the rename failed (also logged). The
// stamp is the machine's local time unless `when` is given.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag);
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag,
                                DateTime when);

// Creates the folder (and its parents) when missing; logs and returns false on failure.
bool EnsureFolder(const std::filesystem::path& folder);

}  // namespace zd
