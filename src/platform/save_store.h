// The keyed save store: one JSON object per file, "<name>.json" in the data folder.
// Values are changed in memory and reach the disk, whole and in order, at Commit().
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zd {

class SaveStore {
 public:
  static constexpr const char* kExtension = ".json";
  // Far above any record the game writes: a larger file is kept aside as damaged, and a
  // commit that would make one is refused (logged).
  static constexpr size_t kMaxFileBytes = 1024 * 1024;

  // `name` is the file name without its extension. Creates the folder when missing. The
  // file is read by Load(), or by the first call that needs it.
  SaveStore(std::filesystem::path folder, std::string_view name);

  // (Re)reads the file, dropping uncommitted writes. A missing file is an empty store; an
  // unreadable one (not JSON, or not an object) is moved aside, logged, and the store
  // starts empty.
  void Load();

  // Whether the file is there; a damaged file has been moved aside by then, so it counts
  // as missing.
  bool FileExists() const;

  // The object stored under `key`; nullopt when the file or the key is missing or the
  // value is not an object.
  std::optional<nlohmann::ordered_json> Read(std::string_view key) const;

  // Replaces the value under `key` in memory (a new key goes last).
  void Write(std::string_view key, nlohmann::ordered_json value);

  // Writes the whole object to disk, properties in their order. False when the write
  // failed (logged); the file then keeps its previous content.
  bool Commit();

  // The file's text as Commit() writes it; empty (logged) when it would be larger than
  // kMaxFileBytes.
  std::string Text() const;
  // The values in memory are what the file now holds (it was written by other means).
  void NoteWritten();

  const std::filesystem::path& FilePath() const { return path_; }

  // Called after each successful commit (the browser build syncs its storage).
  std::function<void()> onWrite;

 private:
  void LoadFile() const;
  void EnsureLoaded() const;

  std::filesystem::path path_;
  mutable nlohmann::ordered_json doc_ = nlohmann::ordered_json::object();
  mutable bool loaded_ = false;
};

}  // namespace zd
