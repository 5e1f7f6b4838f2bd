/*
 * Brings a save record within its limits, changing it in place and describing each change in a
 * line of text. Repair corrects the single fields first and the board last, because RepairBoard
 * reads the corrected count of open areas. Check runs the same Repair on a copy, so both apply one
 * set of rules. An empty list of repairs is the sign of a sound record; a new rule that changes a
 * field without adding a line would slip past Check.
 */
#include "persistence/record_rules.h"

#include <algorithm>
#include <set>

namespace game {

namespace {

using Record = gameSaveData::gameSaveStatus;
using Entry = gameSaveData::heroAreaAttribute;

// An empty stamp passes, since the loop never runs. A minus is accepted only in front and with
// something after it: "-5" passes, "-" and "5-" do not.
bool SaneStamp(const std::string& stamp) {
  if (stamp.size() > RecordRules::kMaxStampLength) return false;
  for (size_t i = 0; i < stamp.size(); ++i) {
    const char c = stamp[i];
    if (!(c >= '0' && c <= '9') && !(c == '-' && i == 0 && stamp.size() > 1)) return false;
  }
  return true;
}

std::string EntryText(const Entry& e) {
  return "the hero of kind " + std::to_string(e.heroType) + " and level " +
         std::to_string(e.heroAreaLevel) + " in area " + std::to_string(e.areaID);
}

// Why an entry cannot stand on any board; empty when it can.
std::string EntryFault(const Entry& e) {
  if (e.areaID < 0 || e.areaID >= RecordRules::kAreas) return "no such area";
  if (e.heroType < 0 || e.heroType >= RecordRules::kHeroKinds) return "no such hero kind";
  if (e.heroAreaLevel < 1 || e.heroAreaLevel > RecordRules::kHeroLevels)
    return "no such hero level";
  return {};
}

// The first pass learns which areas are claimed before the second moves a hero. With entries in
// areas 2, 2 and 0 and three open areas, the second hero goes to area 1, because the third entry
// already holds 0.
void RepairBoard(Record& r, std::vector<std::string>& repairs) {
  std::vector<Entry> kept;
  std::vector<bool> moved;  // by entry of `kept`: it shares an area with an earlier one
  std::set<int32_t> held;
  for (const Entry& e : r.heroAreaList) {
    if (std::string fault = EntryFault(e); !fault.empty()) {
      repairs.push_back(EntryText(e) + " is left off the board: " + fault);
      continue;
    }
    // insert reports false for an area already held. Faulty entries were skipped above, so they
    // claim no area, and `moved` stays in step with `kept`.
    moved.push_back(!held.insert(e.areaID).second);
    kept.push_back(e);
  }
  std::vector<Entry> board;
  for (size_t i = 0; i < kept.size(); ++i) {
    Entry e = kept[i];
    if (moved[i]) {
      int32_t free = -1;
      // This limit binds moved heroes only; the first holder of an area stays even when that area
      // is not open.
      const int32_t open = std::min(r.unlockedAreaNum, RecordRules::kAreas);
      for (int32_t n = 0; n < open && free < 0; ++n)
        if (!held.count(n)) free = n;
      if (free < 0) {
        repairs.push_back(EntryText(e) + " is left off the board: the area holds another hero " +
                          "and no open area is free");
        continue;
      }
      repairs.push_back(EntryText(e) + " moves to area " + std::to_string(free) +
                        ": its area holds another hero");
      e.areaID = free;
      // Without this the next moved hero would be given the same area.
      held.insert(free);
    }
    board.push_back(e);
  }
  r.heroAreaList = std::move(board);
}

}  // namespace

std::vector<std::string> RecordRules::Repair(Record& r) {
  std::vector<std::string> repairs;
  if (r.gameLevel < 1) {
    repairs.push_back("the level " + std::to_string(r.gameLevel) + " becomes 1");
    r.gameLevel = 1;
  }
  const std::pair<const char*, int32_t*> counts[] = {
      {"gameSubLevel", &r.gameSubLevel},
      {"bloodLevel", &r.bloodLevel},
      {"spearNumLevel", &r.spearNumLevel},
      {"spearPowerLevel", &r.spearPowerLevel},
      {"runSpeedLevel", &r.runSpeedLevel},
      {"choosenSkinIndex", &r.choosenSkinIndex},
      {"choosenSpearSkinIndex", &r.choosenSpearSkinIndex},
      {"gameMoney", &r.gameMoney},
      {"gameDiamond", &r.gameDiamond},
      {"heroLevel", &r.heroLevel},
      {"wallLevel", &r.wallLevel},
      {"dizzyLevel", &r.dizzyLevel},
      {"areaLevel", &r.areaLevel},
  };
  for (const auto& [name, value] : counts)
    if (*value < 0) {
      repairs.push_back(std::string("\"") + name + "\" " + std::to_string(*value) + " becomes 0");
      *value = 0;
    }
  if (r.unlockedAreaNum < 0 || r.unlockedAreaNum > kAreas) {
    const int32_t to = r.unlockedAreaNum < 0 ? 0 : kAreas;
    repairs.push_back("\"unlockedAreaNum\" " + std::to_string(r.unlockedAreaNum) + " becomes " +
                      std::to_string(to));
    r.unlockedAreaNum = to;
  }
  if (!SaneStamp(r.currGameOffTime)) {
    repairs.push_back("\"currGameOffTime\" is not a time stamp; it is stamped anew");
    r.currGameOffTime.clear();
  }
  RepairBoard(r, repairs);
  return repairs;
}

std::string RecordRules::Check(const Record& record) {
  Record copy = record;
  std::vector<std::string> repairs = Repair(copy);
  return repairs.empty() ? std::string() : repairs.front();
}

}  // namespace game
