/*
 * Replaces files so that an interrupted write leaves the old content in place, singly or as a
 * group, and moves damaged files aside. A single file is written under a temporary name, flushed
 * and renamed over its target. A group is staged as ".next" files, then a marker listing the names
 * is written, and only then are the files renamed. After a crash FinishInterruptedWrites must run
 * before the group is read: it completes the renames if the marker exists and deletes leftovers.
 * Writes, renames and deletions go through the installed FileLayer, while reads and folder scans
 * go straight to the system.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

FileLayer& SystemLayer() {
  static FileLayer layer;
  return layer;
}

// Returns a reference to the pointer itself, so that Install can swap the layer through it.
FileLayer*& CurrentLayer() {
  static FileLayer* layer = &SystemLayer();
  return layer;
}

// A write may accept fewer bytes than asked: if 4096 of 10000 are taken, the next call gets the
// remaining 5904. Empty content succeeds without a call.
bool WriteAll(FileLayer& io, int fd, std::string_view content) {
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = io.Write(fd, data, left);
    if (n < 0) {
      // An interrupted call has written nothing, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool FsyncRetrying(FileLayer& io, int fd) {
  while (io.Fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Makes renames in the folder durable. Browser file systems cannot open or flush folders;
// the files' own contents are already on disk by then, so this is best effort.
void SyncFolder(const fs::path& folder) {
  FileLayer& io = FileLayer::Current();
  int fd = io.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  FsyncRetrying(io, fd);
  io.Close(fd);
}

// A name no other writer picks: a crash can leave a temporary file behind, and a link
// planted under a guessable name must not be written through.
std::string TempSuffix() {
  static uint64_t state = [] {
    uint64_t seed = static_cast<uint64_t>(::getpid()) << 32;
    try {
      std::random_device device;
      seed ^= static_cast<uint64_t>(device()) << 16 ^ device();
    } catch (...) {
      // No entropy source: the process id and the counter still differ between writes.
    }
    return seed;
  }();
  // The state persists between calls, so each write moves on to a new value. The upper 48 bits are
  // used because the low bits of such a generator repeat quickly; bit 0 merely alternates. They
  // print as 12 hex digits.
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  char text[16];
  std::snprintf(text, sizeof text, "%012llx",
                static_cast<unsigned long long>(state >> 16) & 0xffffffffffffULL);
  return text;
}

// Looks at the entry itself without following links, so a dangling link counts as present. A
// status that cannot be read counts as absent.
bool IsLinkOrFile(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A bare file name has an empty parent path, which could not be opened for flushing.
fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

fs::path NextName(const fs::path& folder, const std::string& name) {
  return folder / (name + ".next");
}

// Renames every "<name>.next" that is still there over its file, then drops the marker.
void ApplyCommit(const fs::path& folder, const std::vector<std::string>& names) {
  FileLayer& io = FileLayer::Current();
  for (const std::string& name : names) {
    const fs::path next = NextName(folder, name);
    if (!IsLinkOrFile(next)) continue;  // already in place
    if (io.Rename(next.c_str(), (folder / name).c_str()) != 0)
      Log::Error("cannot put " + next.string() + " in place: " + ErrnoText(errno));
  }
  // The renames must be durable before the marker goes. Otherwise a crash could keep the deletion
  // but lose a rename, leaving old and new files mixed with nothing to finish them.
  SyncFolder(folder);
  const fs::path marker = folder / kCommitMarker;
  if (io.Unlink(marker.c_str()) != 0 && errno != ENOENT)
    Log::Error("cannot remove " + marker.string() + ": " + ErrnoText(errno));
  SyncFolder(folder);
}

}  // namespace

int FileLayer::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileLayer::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileLayer::Fsync(int fd) { return ::fsync(fd); }
int FileLayer::Close(int fd) { return ::close(fd); }
int FileLayer::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileLayer::Unlink(const char* path) { return ::unlink(path); }

FileLayer& FileLayer::Current() { return *CurrentLayer(); }

// Null brings back the system layer. Only the pointer is kept, so an installed layer must outlive
// its use; the returned one lets the caller restore the previous layer.
FileLayer* FileLayer::Install(FileLayer* layer) {
  FileLayer* previous = CurrentLayer();
  CurrentLayer() = layer ? layer : &SystemLayer();
  return previous;
}

bool WriteFileAtomic(const fs::path& path, std::string_view content, mode_t mode) {
  FileLayer& io = FileLayer::Current();
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // The temporary file lies beside its target because a rename cannot cross file systems.
    temp = path;
    temp += ".tmp-" + TempSuffix();
    // O_EXCL refuses a name that exists, even as a link, and only that clash is worth another
    // suffix. Other errors, such as a missing folder, end the loop at once.
    fd = io.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }

  // Takes the error as a number because closing or logging may overwrite errno. The temporary file
  // is deleted only if this call created it.
  auto fail = [&](const char* what, int err, bool created) {
    Log::Error("cannot write " + path.string() + ": " + what + ": " + ErrnoText(err));
    if (created) io.Unlink(temp.c_str());
    return false;
  };

  if (fd < 0) return fail("open", errno, false);
  if (!WriteAll(io, fd, content)) {
    int err = errno;
    io.Close(fd);
    return fail("write", err, true);
  }
  // Flushed before the rename, or a crash could leave the final name pointing at content that
  // never reached the disk.
  if (!FsyncRetrying(io, fd)) {
    int err = errno;
    io.Close(fd);
    return fail("fsync", err, true);
  }
  if (io.Close(fd) != 0 && errno != EINTR) return fail("close", errno, true);
  if (io.Rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);
  SyncFolder(FolderOf(path));
  return true;
}

// Adds to the file in place, without a temporary file or a flush, so a failed write can leave part
// of the content at the end.
bool AppendToFile(const fs::path& path, std::string_view content) {
  FileLayer& io = FileLayer::Current();
  int fd = io.Open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot append to " + path.string() + ": " + ErrnoText(errno));
    return false;
  }
  bool ok = WriteAll(io, fd, content);
  // Saved before Close can change it. A close error is reported only when the write itself
  // succeeded.
  int err = errno;
  if (io.Close(fd) != 0 && ok && errno != EINTR) {
    ok = false;
    err = errno;
  }
  if (!ok) Log::Error("cannot append to " + path.string() + ": " + ErrnoText(err));
  return ok;
}

bool ReplaceFilesTogether(const fs::path& folder,
                          const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file.first);
  // A marker of an earlier, unfinished step must not adopt the files written here.
  FinishInterruptedWrites(folder, names);

  FileLayer& io = FileLayer::Current();
  // Runs over all names, staged or not; deleting one that does not exist fails and is ignored.
  auto dropNext = [&] {
    for (const std::string& name : names) io.Unlink(NextName(folder, name).c_str());
  };
  for (const auto& [name, content] : files) {
    if (!WriteFileAtomic(NextName(folder, name), content)) {
      dropNext();
      return false;
    }
  }
  std::string marker;
  // Each name ends in a newline, which the reader uses to split the list and to check its end.
  // Names must therefore contain no newline, and the list must fit the 4096 bytes read back.
  for (const std::string& name : names) marker += name + "\n";
  // The one rename that decides: before it the old files stand, after it the new ones.
  if (!WriteFileAtomic(folder / kCommitMarker, marker)) {
    dropNext();
    return false;
  }
  ApplyCommit(folder, names);
  return true;
}

void FinishInterruptedWrites(const fs::path& folder, const std::vector<std::string>& names) {
  auto known = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const fs::path marker = folder / kCommitMarker;
  if (IsLinkOrFile(marker)) {
    bool tooLarge = false;
    std::optional<std::string> text = ReadFile(marker, 4096, &tooLarge);
    std::vector<std::string> listed;
    bool sound = text.has_value() && !text->empty() && text->back() == '\n';
    if (sound) {
      size_t start = 0;
      // For "a\nb\n" the newlines at 1 and 3 yield "a" and "b"; the search from 4 then finds
      // nothing and ends the loop.
      for (size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
        listed.push_back(text->substr(start, end - start));
        // One unknown name rejects the whole marker, so callers must pass every name an earlier
        // replacement could have listed.
        if (!known(listed.back())) sound = false;
      }
    }
    if (sound) {
      Log::Info("finishing an interrupted replacement of " + std::to_string(listed.size()) +
                " files in " + folder.string());
      ApplyCommit(folder, listed);
    } else {
      // Not one we wrote (it is written whole or not at all): the old files stand.
      Log::Error("ignoring the unreadable marker " + marker.string());
      // Moved out of the way so that the next call does not meet it again.
      MoveAside(marker, "damaged");
    }
  }

  // Leftovers of writes that a crash cut short, and staged files whose marker never came.
  FileLayer& io = FileLayer::Current();
  std::error_code ec;
  // Collected first and deleted after the loop, since changing a folder during iteration may or
  // may not show up in it. The scan must follow the marker step, which still needs the ".next"
  // files deleted here.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    for (const std::string& name : names) {
      // Finding the text at position 0 is a prefix test: for "save" it matches "save.tmp-" plus
      // any suffix, but not "save" itself.
      const bool temp = file.rfind(name + ".tmp-", 0) == 0 ||
                        file.rfind(name + ".next.tmp-", 0) == 0 ||
                        file.rfind(std::string(kCommitMarker) + ".tmp-", 0) == 0;
      // "<name>.tmp" is the one fixed temporary name of earlier builds.
      if (temp || file == name + ".next" || file == name + ".tmp") {
        stale.push_back(entry.path());
        break;
      }
    }
  }
  for (const fs::path& path : stale) io.Unlink(path.c_str());
}

std::optional<std::string> ReadFile(const fs::path& path) {
  return ReadFile(path, std::string().max_size(), nullptr);
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[16384];
  for (;;) {
    // Checked before each read, so memory exceeds the limit by at most one buffer. With a limit of
    // 4096, a file of exactly 4096 bytes is returned and one of 4097 is refused.
    if (out.size() > maxBytes) {
      ::close(fd);
      if (tooLarge) *tooLarge = true;
      return std::nullopt;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

fs::path MoveAside(const fs::path& path, std::string_view tag) {
  Clock clock;
  clock.SetFromSystem();
  return MoveAside(path, tag, clock.Now());
}

// Returns the new path, or an empty one on failure.
fs::path MoveAside(const fs::path& path, std::string_view tag, DateTime when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.Year(), when.Month(),
                when.Day(), when.Hour(), when.Minute(), when.Second());
  std::string base = path.filename().string() + "." + std::string(tag) + "-" + stamp;

  // Never replace an earlier moved-aside file: take the first free name.
  for (int n = 1; n < 10000; ++n) {
    // The first try has no number; later ones end in "-2", "-3" and so on, which separates files
    // moved within the same second.
    fs::path target = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status)) continue;
    if (status.type() != fs::file_type::not_found) break;  // cannot tell: do not risk it
    if (FileLayer::Current().Rename(path.c_str(), target.c_str()) != 0) {
      Log::Error("cannot move aside " + path.string() + ": " + ErrnoText(errno));
      return {};
    }
    Log::Error("moved unreadable file " + path.string() + " aside to " + target.string());
    return target;
  }
  Log::Error("cannot move aside " + path.string() + ": no free name");
  return {};
}

bool EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // Creates missing parent folders too.
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    Log::Error("cannot create the data folder " + folder.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace zd
