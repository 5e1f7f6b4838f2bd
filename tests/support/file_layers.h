// File layers for tests of the write paths: one that makes chosen calls fail, and one that
// simulates a crash with power loss in one data folder.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/random.h"

namespace zd::testfs {

// Installs a layer for one scope.
class ScopedFileLayer {
 public:
  explicit ScopedFileLayer(FileLayer& layer) : previous_(FileLayer::Install(&layer)) {}
  ~ScopedFileLayer() { FileLayer::Install(previous_); }
  ScopedFileLayer(const ScopedFileLayer&) = delete;
  ScopedFileLayer& operator=(const ScopedFileLayer&) = delete;

 private:
  FileLayer* previous_;
};

// Fails (EIO) every open, rename or unlink of a path whose file name begins with one of
// `prefixes`; everything else goes to the system.
class FailingFileLayer : public FileLayer {
 public:
  explicit FailingFileLayer(std::vector<std::string> prefixes) : prefixes_(std::move(prefixes)) {}
  int Open(const char* path, int flags, mode_t mode) override {
    return Hit(path) ? Fail() : FileLayer::Open(path, flags, mode);
  }
  int Rename(const char* from, const char* to) override {
    return Hit(from) || Hit(to) ? Fail() : FileLayer::Rename(from, to);
  }
  int Unlink(const char* path) override { return Hit(path) ? Fail() : FileLayer::Unlink(path); }

 private:
  bool Hit(const char* path) const {
    const std::string name = std::filesystem::path(path).filename().string();
    for (const std::string& p : prefixes_)
      if (name.rfind(p, 0) == 0) return true;
    return false;
  }
  static int Fail() {
    errno = EIO;
    return -1;
  }
  std::vector<std::string> prefixes_;
};

// Notes the permission bits of every file the moment it is created (before any later
// change of mode could hide them), by file name.
class ModeRecordingLayer : public FileLayer {
 public:
  std::map<std::string, mode_t> createdModes;

  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = FileLayer::Open(path, flags, mode);
    struct stat st {};
    if (fd >= 0 && (flags & O_CREAT) && ::fstat(fd, &st) == 0)
      createdModes[std::filesystem::path(path).filename().string()] = st.st_mode & 0777;
    return fd;
  }
  // The mode of the first created file whose name begins with `prefix`; 0 when none.
  mode_t ModeOf(std::string_view prefix) const {
    for (const auto& [name, mode] : createdModes)
      if (name.rfind(prefix, 0) == 0) return mode;
    return 0;
  }
};

// Passes the calls on to the system and keeps a model of what a disk would still hold
// after power loss: a file's data survives once it was synced, a folder's entries once
// the folder was synced. Call number `crashAt` (from 0) and every call after it fail, as
// if the process had died there; PowerLoss() then puts in the folder what survived. The
// real syncs are skipped: the model decides what is durable. Files already in the folder
// count as durable.
class CrashFileLayer : public FileLayer {
 public:
  explicit CrashFileLayer(std::filesystem::path folder, int64_t crashAt = -1)
      : folder_(std::move(folder)), crashAt_(crashAt) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      live_[entry.path().filename().string()] = NewInode(data, data);
    }
    durable_ = live_;
  }

  int64_t calls() const { return calls_; }
  bool crashed() const { return crashed_; }

  int Open(const char* path, int flags, mode_t mode) override {
    if (Crash()) return -1;
    const int fd = FileLayer::Open(path, flags, mode);
    if (fd < 0) return fd;
    const std::filesystem::path p(path);
    if ((flags & O_DIRECTORY) && p == folder_) {
      fds_[fd] = kFolder;
    } else if (p.parent_path() == folder_ && (flags & O_ACCMODE) != O_RDONLY) {
      const std::string name = p.filename().string();
      auto it = live_.find(name);
      if (it == live_.end()) {
        it = live_.emplace(name, NewInode("", "")).first;
        pending_.push_back(live_);
      } else if (flags & O_TRUNC) {
        inodes_[it->second].data.clear();
      }
      fds_[fd] = it->second;
    }
    return fd;
  }

  ssize_t Write(int fd, const void* data, size_t size) override {
    if (Crash()) return -1;
    const ssize_t n = FileLayer::Write(fd, data, size);
    auto it = fds_.find(fd);
    if (n > 0 && it != fds_.end() && it->second != kFolder)
      inodes_[it->second].data.append(static_cast<const char*>(data), static_cast<size_t>(n));
    return n;
  }

  int Fsync(int fd) override {
    if (Crash()) return -1;
    auto it = fds_.find(fd);
    if (it == fds_.end()) return 0;
    if (it->second == kFolder) {
      durable_ = live_;
      pending_.clear();
    } else {
      inodes_[it->second].synced = inodes_[it->second].data;
    }
    return 0;
  }

  // Closing cannot crash: the descriptor goes away with the process anyway.
  int Close(int fd) override {
    fds_.erase(fd);
    return FileLayer::Close(fd);
  }

  int Rename(const char* from, const char* to) override {
    if (Crash()) return -1;
    const int rc = FileLayer::Rename(from, to);
    if (rc != 0) return rc;
    const std::filesystem::path a(from), b(to);
    auto it = live_.find(a.filename().string());
    if (a.parent_path() == folder_ && b.parent_path() == folder_ && it != live_.end()) {
      const int inode = it->second;
      live_.erase(it);
      live_[b.filename().string()] = inode;
      pending_.push_back(live_);
    }
    return rc;
  }

  int Unlink(const char* path) override {
    if (Crash()) return -1;
    const int rc = FileLayer::Unlink(path);
    const std::filesystem::path p(path);
    if (rc == 0 && p.parent_path() == folder_ && live_.erase(p.filename().string()) > 0)
      pending_.push_back(live_);
    return rc;
  }

  // The folder as the disk holds it after power loss. Of the folder changes since its last
  // sync, a random number of the first ones survive (in order, as a journal keeps them);
  // a file whose data was not synced comes back as it was synced, whole, cut short, or
  // with its unsynced end zeroed. Returns a line per file, for failure messages.
  std::string PowerLoss(Random& random) {
    const int kept = random.Range(0, static_cast<int>(pending_.size()) + 1);
    const Folder& survivors = kept == 0 ? durable_ : pending_[static_cast<size_t>(kept - 1)];
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
      std::filesystem::remove_all(entry.path(), ec);
    std::string report;
    for (const auto& [name, id] : survivors) {
      const Inode& inode = inodes_[id];
      std::string data = inode.synced;
      const char* how = "synced";
      if (inode.data != inode.synced) {
        const size_t cut =
            static_cast<size_t>(random.Range(0, static_cast<int>(inode.data.size()) + 1));
        switch (random.Range(0, 4)) {
          case 0:
            how = "unsynced, dropped";
            break;
          case 1:
            how = "unsynced, kept";
            data = inode.data;
            break;
          case 2:
            how = "unsynced, cut short";
            data = inode.data.substr(0, cut);
            break;
          default:
            how = "unsynced, end zeroed";
            data = inode.data;
            for (size_t i = cut; i < data.size(); ++i) data[i] = '\0';
        }
      }
      std::ofstream(folder_ / name, std::ios::binary) << data;
      report += name + " (" + std::to_string(data.size()) + " bytes, " + how + ")\n";
    }
    return report;
  }

 private:
  using Folder = std::map<std::string, int>;  // name -> inode
  struct Inode {
    std::string synced, data;
  };
  static constexpr int kFolder = -1;

  int NewInode(std::string synced, std::string data) {
    inodes_.push_back({std::move(synced), std::move(data)});
    return static_cast<int>(inodes_.size() - 1);
  }
  bool Crash() {
    if (!crashed_ && calls_++ == crashAt_) crashed_ = true;
    if (crashed_) errno = EIO;
    return crashed_;
  }

  std::filesystem::path folder_;
  int64_t crashAt_;
  int64_t calls_ = 0;
  bool crashed_ = false;
  std::vector<Inode> inodes_;
  Folder live_, durable_;
  std::vector<Folder> pending_;  // the folder after each change since its last sync
  std::map<int, int> fds_;       // descriptor -> inode, or kFolder
};

}  // namespace zd::testfs
