/*
 * Holds one JSON object in memory and reads its file on first use. Write changes only that object;
 * Commit turns it into text, replaces the file and then calls the onWrite hook. Code that saves
 * the result of Text itself calls NoteWritten afterwards, so that the hook still runs.
 */
#include "platform/save_store.h"

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

SaveStore::SaveStore(fs::path folder, std::string_view name)
    : path_(folder / (std::string(name) + kExtension)) {
  EnsureFolder(folder);
}

void SaveStore::Load() { LoadFile(); }

void SaveStore::LoadFile() const {
  loaded_ = true;
  // Reset first, so each early return below leaves a valid empty object.
  doc_ = nlohmann::ordered_json::object();

  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path_, ec))) return;
  bool tooLarge = false;
  std::optional<std::string> text = ReadFile(path_, kMaxFileBytes, &tooLarge);
  nlohmann::ordered_json doc;
  if (text) doc = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!text || doc.is_discarded() || !doc.is_object()) {
    Log::Error("save store: " + path_.string() +
               (tooLarge ? " is larger than " + std::to_string(kMaxFileBytes) + " bytes"
                         : std::string(" cannot be read")) +
               "; starting empty");
    MoveAside(path_, "damaged");
    return;
  }
  doc_ = std::move(doc);
}

void SaveStore::EnsureLoaded() const {
  if (!loaded_) LoadFile();
}

bool SaveStore::FileExists() const {
  EnsureLoaded();
  std::error_code ec;
  return fs::is_regular_file(path_, ec);
}

std::optional<nlohmann::ordered_json> SaveStore::Read(std::string_view key) const {
  EnsureLoaded();
  auto it = doc_.find(key);
  if (it == doc_.end()) return std::nullopt;
  if (!it->is_object()) {
    Log::Error("save store: the value of \"" + std::string(key) + "\" in " + path_.string() +
               " is not an object");
    return std::nullopt;
  }
  // Returns a copy: edits to it reach the store only through Write.
  return *it;
}

void SaveStore::Write(std::string_view key, nlohmann::ordered_json value) {
  EnsureLoaded();
  doc_[std::string(key)] = std::move(value);
}

std::string SaveStore::Text() const {
  EnsureLoaded();
  // Invalid UTF-8 becomes replacement characters; the default handler would throw.
  std::string text = doc_.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
  text.push_back('\n');
  if (text.size() > kMaxFileBytes) {
    Log::Error("save store: " + path_.string() + " not written: " + std::to_string(text.size()) +
               " bytes is over " + std::to_string(kMaxFileBytes));
    return {};
  }
  // Not empty even for an empty store, which gives "{}" and a newline, so Commit can take empty
  // text as a refusal.
  return text;
}

void SaveStore::NoteWritten() {
  if (onWrite) onWrite();
}

bool SaveStore::Commit() {
  const std::string text = Text();
  if (text.empty() || !WriteFileAtomic(path_, text)) return false;
  NoteWritten();
  return true;
}

}  // namespace zd
