/*
 * Turns a level number into the ordered wave entries a spawner plays. WavesForLevel picks the
 * source: a level inside listMapLv has its text parsed by ParseLevel, and a later one gets
 * RandomWaves. ParseLevel splits the text twice, first into entries and then into fields, and
 * drops a malformed entry without losing the others. Nothing is cached, so asking twice for a
 * level beyond the map draws from the random source again and can give different waves.
 */
#include "session/level_map.h"

#include <charconv>

#include "platform/log.h"
#include "platform/random.h"

namespace game {

namespace {

// Succeeds only when the whole text is one number: "2x" stops early and fails, and a value too
// large for 32 bits fails through ec. from_chars accepts a minus sign, hence the separate test for
// 0 or more. A failed call may already have written out, as "-1" does, so callers must discard it.
bool ParseCount(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Gives at least one part, even for empty text, which is why ParseLevel may read fields[0]
// unchecked. Neighbouring or trailing separators give empty parts. The parts are views into text
// and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

const std::vector<std::string>& LevelMap::BuiltInMap() {
  static const std::vector<std::string> map = {
      "e0,2",                         // 1
      "e0,2|e1,2",                    // 2
      "e0,2|e1,2",                    // 3
      "e1,1|e0,2|e2,1",               // 4
      "e1,2|e2,1|b1,1",               // 5
      "e4,1|e0,2|e3,2|e1,2",          // 6
      "e2,2|e0,2|e3,2",               // 7
      "e4,2|e1,3",                    // 8
      "e2,4|e0,3",                    // 9
      "e2,2|e0,2|b0,1|b1,1",          // 10
      "e3,3|e5,1|e2,2|e1,2",          // 11
      "e4,2|e6,1|e3,2",               // 12
      "e5,3|e2,3",                    // 13
      "e2,3|e7,1|e6,1|e5,1",          // 14
      "e4,3|e5,1|b1,1|b0,1",          // 15
      "e6,3|e1,5|e3,2",               // 16
      "e7,3|e2,4",                    // 17
      "e8,1|e5,3|e4,3",               // 18
      "e5,2|e9,1|e6,2|e3,4",          // 19
      "e6,2|e4,2|b2,1",               // 20
      "e10,1|e8,1|e5,2|e2,3",         // 21
      "e9,2|e6,2|e8,1",               // 22
      "e7,2|e10,1|e7,2|e2,3",         // 23
      "e6,3|e9,1|e4,4",               // 24
      "b4,1|e2,7|b3,1",               // 25
      "e8,2|e10,1|e5,2|e3,3",         // 26
      "e8,2|e9,1|e10,1|e5,2|e4,3",    // 27
      "e12,1|e8,2|e10,1|e6,2|e2,3",   // 28
      "e9,2|e12,1|e7,2|e1,3|e10,2",   // 29
      "e8,2|e7,2|b7,1",               // 30
      "e12,1|e6,4|e3,6",              // 31
      "e11,1|e9,2|e6,5",              // 32
      "e3,6|e5,7|e10,2",              // 33
      "e11,1|e12,1|e8,2|e6,2",        // 34
      "e9,2|e13,1|e7,2|b6,1",         // 35
      "e11,1|e12,1|e10,1|e6,2|e8,2",  // 36
      "e13,1|e12,1|e13,1|e5,4|e9,1",  // 37
      "e10,1|e6,4|e11,1|e12,1|e8,4",  // 38
      "e14,1|e9,4|e13,1|e7,5|e8,2",   // 39
      "e12,2|e5,2|e10,4|e7,2|b4,1",   // 40
  };
  return map;
}

std::vector<EntityInfoEnemy> LevelMap::WavesForLevel(int32_t gameLevel, zd::Random& random) const {
  if (gameLevel < 1) {
    // A map index below 0 does not exist; play the first level rather than fail.
    zd::Log::Error("level map: level " + std::to_string(gameLevel) +
                   " is below 1; playing level 1");
    gameLevel = 1;
  }
  size_t i = static_cast<size_t>(gameLevel) - 1;
  // Level 40 has index 39, the last built-in text; level 41 has index 40, equal to the size, and
  // gets random waves. A map that is empty makes every level random.
  if (i >= listMapLv.size()) return RandomWaves(random);
  return ParseLevel(listMapLv[i]);
}

std::vector<EntityInfoEnemy> LevelMap::ParseLevel(std::string_view text) {
  std::vector<EntityInfoEnemy> entries;
  if (text.empty()) return entries;
  for (std::string_view part : Split(text, '|')) {
    if (part.empty()) continue;
    std::vector<std::string_view> fields = Split(part, ',');
    std::string_view tagField = fields[0];
    char tag;
    // "e" is tested first, so a tag holding both letters counts as normal; the "b" then stays in
    // the kind text and the number check rejects the entry.
    if (tagField.find('e') != std::string_view::npos) {
      tag = 'e';
    } else if (tagField.find('b') != std::string_view::npos) {
      tag = 'b';
    } else {
      continue;
    }
    std::string kindText;
    // Removing the tag letter leaves the digits: "e10" becomes "10", and "b" alone becomes an
    // empty text that ParseCount refuses.
    for (char c : tagField)
      if (c != tag) kindText.push_back(c);
    EntityInfoEnemy entry;
    entry.isBoss = tag == 'b';
    // The size test must come first, since fields[1] does not exist in an entry without a comma. A
    // count of 0 passes and is kept as an entry with no monsters.
    if (fields.size() < 2 || !ParseCount(kindText, entry.indexEnemy) ||
        !ParseCount(fields[1], entry.numberEnemy)) {
      zd::Log::Error("level map: the entry \"" + std::string(part) + "\" of \"" +
                     std::string(text) + "\" is not a kind and a count; skipped");
      continue;
    }
    entries.push_back(entry);
  }
  return entries;
}

std::vector<EntityInfoEnemy> LevelMap::RandomWaves(zd::Random& random) {
  std::vector<int32_t> kinds;
  for (int32_t k = 0; k < kRandomKindCount; ++k) kinds.push_back(k);
  std::vector<EntityInfoEnemy> entries;
  // The second condition stops the loop if the constants ever ask for more entries than there are
  // kinds, before a draw from an empty list.
  for (int32_t n = 0; n < kRandomEntryCount && !kinds.empty(); ++n) {
    int index = random.Range(0, static_cast<int>(kinds.size()));
    EntityInfoEnemy entry;
    entry.isBoss = false;
    entry.indexEnemy = kinds[static_cast<size_t>(index)];
    // The upper bound is treated as exclusive, so the + 1 makes counts of 4 and 5 both possible.
    entry.numberEnemy = random.Range(kRandomCountMin, kRandomCountMax + 1);
    // Taking the drawn kind out of the pool keeps the three kinds distinct; the next draw then
    // ranges over 8 kinds, and the last over 7.
    kinds.erase(kinds.begin() + index);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace game
