/*
 * Keeps a sorted in-memory map of integers and strings in step with one JSON file. Lookups call
 * EnsureLoaded, which parses the file on first use; changes edit the map, then WriteFile turns all
 * of it into text and replaces the file. The flag fileCurrent_ ties the two sides together: while
 * it is false the file lags behind the map, so even a change that alters nothing writes again.
 */
#include "platform/pref_store.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

bool WholeInt32(double d) {
  return d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max() &&
         static_cast<double>(static_cast<int32_t>(d)) == d;
}

}  // namespace

PrefStore::PrefStore(fs::path folder) : path_(folder / kFileName) { EnsureFolder(folder); }

void PrefStore::Load() { LoadFile(); }

void PrefStore::LoadFile() const {
  // Set before the early returns below, so a missing or damaged file also counts as loaded and is
  // not looked for again at every lookup.
  loaded_ = true;
  values_.clear();
  fileCurrent_ = true;
  unreadAtLoad_.clear();
  movedAsideAtLoad_ = false;

  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone goes on to the read
  // instead of passing for a missing file.
  if (!fs::exists(fs::symlink_status(path_, ec))) return;
  bool tooLarge = false;
  std::optional<std::string> text = ReadFile(path_, kMaxFileBytes, &tooLarge);
  nlohmann::ordered_json doc;
  if (text) doc = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!text || doc.is_discarded() || !doc.is_object()) {
    Log::Error("preferences: " + path_.string() +
               (tooLarge ? " is larger than " + std::to_string(kMaxFileBytes) + " bytes"
                         : std::string(" cannot be read")) +
               "; starting empty");
    // Moved before anything can be written, so the next change creates a new file rather than
    // replacing the damaged one.
    MoveAside(path_, "damaged");
    movedAsideAtLoad_ = true;
    return;
  }

  std::string dropped;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::ordered_json& v = it.value();
    if (v.is_string() && v.get_ref<const std::string&>().size() <= kMaxValueLength) {
      values_.emplace(it.key(), v.get<std::string>());
    } else if (v.is_number_integer() && !v.is_number_unsigned() &&
               v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
      // The parser gives literals with a minus sign a signed type and other integers an unsigned
      // one, so -5 is taken here and 5 in the next branch.
      values_.emplace(it.key(), static_cast<int32_t>(v.get<int64_t>()));
    } else if (v.is_number_unsigned() &&
               v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      // Compared as 64 bits before narrowing: 4294967297 would otherwise be stored as 1.
      values_.emplace(it.key(), static_cast<int32_t>(v.get<uint64_t>()));
    } else if (v.is_boolean()) {
      // Flags are stored as 0 and 1; another writer's true is the same flag.
      values_.emplace(it.key(), v.get<bool>() ? 1 : 0);
    } else if (v.is_number_float() && WholeInt32(v.get<double>())) {
      values_.emplace(it.key(), static_cast<int32_t>(v.get<double>()));  // 12.0 is 12
    } else {
      dropped += dropped.empty() ? "" : ", ";
      dropped += it.key();
      // The dropped value is still in the file at this point; the next write, made from values_
      // alone, removes it.
      unreadAtLoad_.push_back(it.key());
    }
  }
  // Only integers and strings are ever stored; anything else is not ours to keep.
  if (!dropped.empty())
    Log::Error("preferences: ignoring values that are not 32-bit integers or strings of at most " +
               std::to_string(kMaxValueLength) + " bytes: " + dropped);
}

void PrefStore::EnsureLoaded() const {
  if (!loaded_) LoadFile();
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

// True for a value of either type, so GetInt can still return its default for a key that is
// present but holds a string.
bool PrefStore::HasKey(std::string_view key) const {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

bool PrefStore::SetInt(std::string_view key, int32_t value) { return Put(key, value); }

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  // The limit counts bytes, not characters, and is checked before Put so that a refusal leaves
  // both map and file alone.
  if (value.size() > kMaxValueLength) {
    Log::Error("preferences: refused a value of " + std::to_string(value.size()) + " bytes for \"" +
               std::string(key) + "\" (at most " + std::to_string(kMaxValueLength) + ")");
    return false;
  }
  return Put(key, std::string(value));
}

// Changes memory first and the disk second. After a failed write the new value stays in the map,
// and setting the same value again retries the write. Variants of different types compare unequal,
// so replacing the integer 1 with the text "1" is a change.
bool PrefStore::Put(std::string_view key, Value value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // The game rewrites some values at every start; an unchanged value costs no write.
    if (it->second == value && fileCurrent_) return true;
    it->second = std::move(value);
  }
  return WriteFile();
}

bool PrefStore::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  // Deleting an absent key succeeds without a write, unless an earlier write failed; then this
  // call retries it.
  if (it == values_.end()) return fileCurrent_ || WriteFile();
  values_.erase(it);
  return WriteFile();
}

bool PrefStore::DeleteAll() {
  EnsureLoaded();
  if (values_.empty() && fileCurrent_) return true;
  values_.clear();
  return WriteFile();
}

// Hands out the live map, not a snapshot: later changes show through the reference, so copy it to
// keep a state.
const PrefStore::Values& PrefStore::All() const {
  EnsureLoaded();
  return values_;
}

bool PrefStore::ReplaceAll(Values values) {
  EnsureLoaded();
  // All values are checked before the map is touched, so one text that is too long rejects the
  // whole set.
  for (const auto& [key, value] : values) {
    const std::string* text = std::get_if<std::string>(&value);
    if (text && text->size() > kMaxValueLength) {
      Log::Error("preferences: refused to replace the store: the value of \"" + key + "\" is " +
                 std::to_string(text->size()) + " bytes");
      return false;
    }
  }
  Values previous = std::move(values_);
  const bool previousCurrent = fileCurrent_;
  values_ = std::move(values);
  if (WriteFile()) return true;
  values_ = std::move(previous);
  // WriteFile has just cleared the flag. It goes back with the old values, and if it was already
  // false the next change must still write.
  fileCurrent_ = previousCurrent;
  return false;
}

// Neither writes nor calls onWrite. Marking the store as loaded keeps a later lookup from reading
// the file over these values.
void PrefStore::Adopt(Values values) {
  loaded_ = true;
  values_ = std::move(values);
  fileCurrent_ = true;
}

// The map is sorted by key, so equal values give identical text. An empty map still gives "{}" and
// a newline, which leaves an empty result to mean only that the text was too large.
std::string PrefStore::Text(const Values& values) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      doc[key] = *i;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  // Text that is not valid UTF-8 is written with replacement characters rather than
  // failing the whole write.
  std::string text = doc.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
  text.push_back('\n');
  // Never write a file the next start would have to keep aside.
  if (text.size() > kMaxFileBytes) {
    Log::Error("preferences: not written: " + std::to_string(text.size()) + " bytes is over " +
               std::to_string(kMaxFileBytes));
    return {};
  }
  return text;
}

bool PrefStore::WriteFile() {
  const std::string text = Text(values_);
  // An empty text skips the disk write and counts as a failure, leaving the existing file in
  // place.
  fileCurrent_ = !text.empty() && WriteFileAtomic(path_, text);
  if (fileCurrent_ && onWrite) onWrite();
  return fileCurrent_;
}

}  // namespace zd
