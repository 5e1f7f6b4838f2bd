// Whole-file reads and crash-safe writes for the stores.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace zd {

// The calls the write paths make to the file system, one to one with POSIX. Tests put a
// layer underneath that records writes, renames and syncs and simulates a crash.
class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);

  // The layer in use (the plain system calls unless a test installed another).
  static FileLayer& Current();
  // Installs `layer` (nullptr: the system calls again) and returns the previous one.
  static FileLayer* Install(FileLayer* layer);
};

// Writes a temporary file next to `path`, flushes it to disk, renames it over `path` and
// flushes the folder, so a crash at any moment leaves either the old content or the new.
// The temporary file has a name of its own, is created exclusively (never through a link
// or over another file) and with `mode` from the start. On failure logs an error, removes
// the temporary file and returns false; the old file is left as it was. A failure to
// flush the folder (browser storage) is not an error.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     mode_t mode = 0644);

// Appends to `path` (created when missing), never through a link. Not flushed to disk: for
// logs whose last lines may be lost. False when it failed (logged).
bool AppendToFile(const std::filesystem::path& path, std::string_view content);

// The whole file; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// The same, but nullopt with `tooLarge` set when the file holds more than `maxBytes`.
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes,
                                    bool* tooLarge);

// Replaces several files of `folder` as one step: after a crash at any point the files
// hold either all their old contents or all the new ones, once FinishInterruptedWrites
// has run. Each new file is first written whole as "<name>.next"; then a marker
// (kCommitMarker) naming them is written, and from that moment the new contents win.
// False when it failed before the marker was written (logged): nothing changed.
bool ReplaceFilesTogether(const std::filesystem::path& folder,
                          const std::vector<std::pair<std::string, std::string>>& files);
inline constexpr const char* kCommitMarker = "commit.pending";

// Run before the files named `names` are read: finishes a ReplaceFilesTogether that a
// crash cut short (or drops it, if its marker was not written yet) and removes the
// temporary files that crashed writes of those files left behind.
void FinishInterruptedWrites(const std::filesystem::path& folder,
                             const std::vector<std::string>& names);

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
