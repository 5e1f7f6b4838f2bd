#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view content) {
  const char* data = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool FsyncRetrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Makes the rename itself durable. Browser file systems cannot open or flush folders;
// the file's own content is already on disk by then, so this is best effort.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FsyncRetrying(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view content) {
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // One fixed temporary name per target: a crash can leave it behind, and the next write
  // simply truncates it.
  fs::path temp = path;
  temp += ".tmp";

  auto fail = [&](const char* what, int err) {
    Log::Error("cannot write " + path.string() + ": " + what + ": " + ErrnoText(err));
    ::unlink(temp.c_str());
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open", errno);
  if (!WriteAll(fd, content)) {
    int err = errno;
    ::close(fd);
    return fail("write", err);
  }
  if (!FsyncRetrying(fd)) {
    int err = errno;
    ::close(fd);
    return fail("fsync", err);
  }
  if (::close(fd) != 0 && errno != EINTR) return fail("close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
  SyncFolder(folder);
  return true;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[16384];
  for (;;) {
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

fs::path MoveAside(const fs::path& path, std::string_view tag, DateTime when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.Year(), when.Month(),
                when.Day(), when.Hour(), when.Minute(), when.Second());
  std::string base = path.filename().string() + "." + std::string(tag) + "-" + stamp;

  // Never replace an earlier moved-aside file: take the first free name.
  for (int n = 1; n < 10000; ++n) {
    fs::path target = path.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status)) continue;
    if (status.type() != fs::file_type::not_found) break;  // cannot tell: do not risk it
    if (::rename(path.c_str(), target.c_str()) != 0) {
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
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    Log::Error("cannot create the data folder " + folder.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace zd
