// Typed reads and writes of the preference keys over the engine's preference store.
// Values are read where needed and written at once; nothing is cached here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/pref_keys.h"
#include "persistence/type_player.h"
#include "platform/pref_store.h"

namespace game {

class StoreHealth;

class GamePrefs {
 public:
  // `health`, when given, hears the result of every write.
  explicit GamePrefs(zd::PrefStore& store, StoreHealth* health = nullptr)
      : store_(&store), health_(health) {}

  // Reads take another form of the same value: an integer key holding the text "12"
  // reads 12, a list key holding the integer 0 reads [0]. A value that is no
  // such form reads as the default (PrefCheck names it at start).
  // Writes return false when the store could not write its file (it logs that).
  int32_t GetInt(const IntPref& pref) const;
  int32_t GetInt(const IntPref& pref, int32_t otherDefault) const;
  bool SetInt(const IntPref& pref, int32_t value);
  // Reads with the key's default, adds (saturating at the 32-bit limits), writes, and
  // returns the new value.
  int32_t AddInt(const IntPref& pref, int32_t delta);

  // Any value other than 0 counts as set; writes 1 or 0.
  bool GetFlag(const FlagPref& pref) const;
  bool SetFlag(const FlagPref& pref, bool value);

  std::string GetString(const StringPref& pref) const;
  bool SetString(const StringPref& pref, std::string_view value);

  std::vector<int32_t> GetList(const ListPref& pref) const;
  bool SetList(const ListPref& pref, const std::vector<int32_t>& values);

  int32_t GetInt(const IndexedIntPref& pref, int32_t index) const;
  bool SetInt(const IndexedIntPref& pref, int32_t index, int32_t value);
  bool GetFlag(const IndexedFlagPref& pref, int32_t index) const;
  bool SetFlag(const IndexedFlagPref& pref, int32_t index, bool value);

  // The unlocked-level list of a hero kind.
  static const ListPref& UnlockedListKey(TYPE_PLAYER kind);

  // On the very first start ("FirstGame" reads 0) writes the skill tokens and the seven
  // first-start prices, then "FirstGame" = 1. Returns whether it wrote them.
  bool ApplyFirstStartDefaults();

  // "0,3" -> [0, 3]; "" -> []. A part that is not a decimal integer is skipped and logged
  // (`key` names the list in the log line).
  static std::vector<int32_t> ParseList(std::string_view text, std::string_view key);
  // [0, 3, 5] -> "0,3,5"
  static std::string JoinList(const std::vector<int32_t>& values);

  // The integer a stored value stands for: an integer, or a text of a decimal integer.
  static std::optional<int32_t> AsInt(const zd::PrefStore::Value& value);
  // The text a stored value stands for: a text, or an integer in decimal.
  static std::string AsText(const zd::PrefStore::Value& value);

  zd::PrefStore& store() const { return *store_; }

 private:
  int32_t ReadInt(std::string_view key, int32_t defaultValue) const;
  std::string ReadText(std::string_view key, std::string_view defaultValue) const;
  bool Written(bool ok) const;

  zd::PrefStore* store_;
  StoreHealth* health_;
};

}  // namespace game
