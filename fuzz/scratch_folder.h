// One scratch data folder per fuzzing process, emptied before each input, so every input
// is read from a real file exactly as the game would find it on disk.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace fuzz {

class ScratchFolder {
 public:
  static ScratchFolder& Get() {
    static ScratchFolder folder;
    return folder;
  }

  const std::filesystem::path& path() const { return path_; }

  void Clear() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }

  void Put(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail("cannot write the input file");
  }

  // Whether `bytes` are still in the folder: at `file`, or in a file moved aside from it.
  // An unreadable file must be kept, never deleted or overwritten.
  bool Holds(const std::filesystem::path& file, std::string_view bytes) const {
    if (Same(file, bytes)) return true;
    const std::string prefix = file.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0 && name.find("damaged") != std::string::npos &&
          Same(entry.path(), bytes))
        return true;
    }
    return false;
  }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }

 private:
  ScratchFolder() {
    // Memory-backed when the machine has it: each input writes and renames files.
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zd-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("mkdtemp");
    path_ = pattern;
    // Every bad input logs an error; thousands a second would drown the fuzzer's output.
    zd::Log::SetSink([](zd::Log::Kind, std::string_view) {});
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Get().path_, ec);
    });
  }

  static bool Same(const std::filesystem::path& file, std::string_view bytes) {
    std::optional<std::string> text = zd::ReadFile(file);
    return text && *text == bytes;
  }

  std::filesystem::path path_;
};

}  // namespace fuzz
