// The preference store: 32-bit integers and strings by key, kept in memory and written
// to "preferences.json" in the data folder at every change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zd {

class PrefStore {
 public:
  static constexpr const char* kFileName = "preferences.json";
  // The file is rewritten whole at every change, so it stays small: a larger file is
  // kept aside as damaged, and a longer text value is refused (logged).
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  static constexpr size_t kMaxValueLength = 16 * 1024;

  using Value = std::variant<int32_t, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  // Creates the folder when missing. The file is read by Load(), or by the first call
  // that needs it.
  explicit PrefStore(std::filesystem::path folder);

  // (Re)reads the file. A missing file is an empty store; an unreadable one is moved
  // aside, logged, and the store starts empty. A flag written as true or false reads as
  // 1 or 0, a number such as 12.0 as the integer it is; any other value that is neither a
  // 32-bit integer nor a string is dropped and logged.
  void Load();

  // What the last load dropped (keys), and whether it moved the whole file aside; the
  // game keeps a copy of the file before it writes over a dropped value.
  const std::vector<std::string>& UnreadAtLoad() const { return unreadAtLoad_; }
  bool MovedAsideAtLoad() const { return movedAsideAtLoad_; }

  // The stored value, or `defaultValue` when the key is absent or holds the other type.
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  bool HasKey(std::string_view key) const;

  // Each change is written to disk before returning. False when the write failed (logged);
  // the value is kept in memory and written with the next change. A text longer than
  // kMaxValueLength is refused (logged, nothing changes) and also returns false.
  bool SetInt(std::string_view key, int32_t value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every stored value: a copy of the whole store (progress codes).
  const Values& All() const;
  // Replaces every value with one write of the file. When that write fails (logged) the
  // store keeps its previous values, in memory and on disk, and returns false.
  bool ReplaceAll(Values values);

  // The file's text for `values`, as every write makes it; empty (logged) when it would be
  // larger than kMaxFileBytes.
  static std::string Text(const Values& values);
  // Takes `values` as what the file now holds (it was written by other means).
  void Adopt(Values values);

  const std::filesystem::path& FilePath() const { return path_; }

  // Called after each successful write of the file (the browser build syncs its storage).
  std::function<void()> onWrite;

 private:
  void LoadFile() const;
  void EnsureLoaded() const;
  bool Put(std::string_view key, Value value);
  bool WriteFile();

  std::filesystem::path path_;
  // Mutable so a first read can load the file lazily.
  mutable Values values_;
  mutable bool loaded_ = false;
  mutable bool fileCurrent_ = true;  // false after a failed write: the next change must write
  mutable std::vector<std::string> unreadAtLoad_;
  mutable bool movedAsideAtLoad_ = false;
};

}  // namespace zd
