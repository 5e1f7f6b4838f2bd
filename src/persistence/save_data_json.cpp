/*
 * Turns the save record into ordered JSON and back, driven by two tables that pair a property name
 * with a pointer to the member it fills. Writing walks a table from top to bottom; reading walks
 * the JSON object and looks each name up in the table. For the record, std::visit picks the code
 * that fits the member's type, and the board list goes through the entry functions element by
 * element. Values that fail to read do not stop the reading: Unread notes them and the rest of the
 * object is still taken.
 */
#include "persistence/save_data_json.h"

#include <string>
#include <type_traits>
#include <variant>

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace game {

namespace {

using Record = gameSaveData::gameSaveStatus;
using Entry = gameSaveData::heroAreaAttribute;
using Json = nlohmann::ordered_json;

// One table gives both the written order and the names the reader accepts.
using RecordField = std::variant<int32_t Record::*, bool Record::*, std::string Record::*,
                                 std::vector<Entry> Record::*>;
// The variant lets members of four types share one table; a field of a fifth type needs a new
// alternative here and a branch in RecordFromJson.
struct RecordProperty {
  const char* name;
  RecordField field;
};
// A record field without a row here is neither written nor read. Changing a name makes existing
// saves lose that value, since the reader skips names it does not find.
const RecordProperty kRecordProperties[] = {
    {"gameLevel", &Record::gameLevel},
    {"gameSubLevel", &Record::gameSubLevel},
    {"bloodLevel", &Record::bloodLevel},
    {"spearNumLevel", &Record::spearNumLevel},
    {"spearPowerLevel", &Record::spearPowerLevel},
    {"runSpeedLevel", &Record::runSpeedLevel},
    {"choosenSkinIndex", &Record::choosenSkinIndex},
    {"choosenSpearSkinIndex", &Record::choosenSpearSkinIndex},
    {"currGameOffTime", &Record::currGameOffTime},
    {"gameMoney", &Record::gameMoney},
    {"gameDiamond", &Record::gameDiamond},
    {"isMusicOn", &Record::isMusicOn},
    {"isSoundOn", &Record::isSoundOn},
    {"isVibrateOn", &Record::isVibrateOn},
    {"heroLevel", &Record::heroLevel},
    {"wallLevel", &Record::wallLevel},
    {"dizzyLevel", &Record::dizzyLevel},
    {"unlockedAreaNum", &Record::unlockedAreaNum},
    {"heroAreaList", &Record::heroAreaList},
    {"areaLevel", &Record::areaLevel},
};

// Entry fields are all 32-bit integers, so a plain member pointer does without the variant.
struct EntryProperty {
  const char* name;
  int32_t Entry::*field;
};
const EntryProperty kEntryProperties[] = {
    {"areaID", &Entry::areaID},
    {"heroType", &Entry::heroType},
    {"heroAreaLevel", &Entry::heroAreaLevel},
};

// One property that cannot be read as itself: logged, and listed for the loader, which
// keeps a copy of the file before anything is written over it.
void Unread(std::vector<std::string>* unread, const std::string& where, const std::string& name,
            const char* expected) {
  std::string line = where + "\"" + name + "\" is not " + expected;
  zd::Log::Error("save record: " + line + "; it keeps its bare value");
  if (unread) unread->push_back(std::move(line));
}

}  // namespace

Json ToJson(const Entry& entry) {
  Json out = Json::object();
  for (const EntryProperty& p : kEntryProperties) out[p.name] = entry.*(p.field);
  return out;
}

Json ToJson(const Record& record) {
  Json out = Json::object();
  for (const RecordProperty& p : kRecordProperties) {
    // The lambda is compiled once per member type, and `if constexpr` keeps only the branch for
    // that type: the list is built entry by entry, other values are assigned directly.
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(record.*member)>;
          if constexpr (std::is_same_v<T, std::vector<Entry>>) {
            Json list = Json::array();
            for (const Entry& e : record.*member) list.push_back(ToJson(e));
            out[p.name] = std::move(list);
          } else {
            out[p.name] = record.*member;
          }
        },
        p.field);
  }
  return out;
}

Json ToJson(const gameSaveData& holder) {
  Json out = Json::object();
  out["gameData"] = ToJson(holder.gameData);
  return out;
}

// A missing "heroAreaLevel" stays 0, which RecordRules later treats as no such hero level and
// leaves off the board. Something other than an object gives the bare entry without a report, so
// RecordFromJson sorts such elements out first.
Entry HeroAreaFromJson(const Json& object, std::vector<std::string>* unread) {
  Entry entry;  // all zero: the bare entry
  if (!object.is_object()) return entry;
  for (auto it = object.begin(); it != object.end(); ++it) {
    for (const EntryProperty& p : kEntryProperties) {
      if (it.key() != p.name) continue;
      if (!json_fields::ReadInt32SameValue(it.value(), entry.*(p.field)))
        Unread(unread, "board entry ", it.key(), "a 32-bit integer");
      break;
    }
  }
  return entry;
}

// Starts from the bare record, so a property absent from the JSON needs no handling of its own. No
// ranges are checked here: a level of -3 is read as -3 and left to RecordRules.
Record RecordFromJson(const Json& object, std::vector<std::string>* unread) {
  Record record = Record::Bare();
  if (!object.is_object()) return record;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& name = it.key();
    const Json& value = it.value();
    for (const RecordProperty& p : kRecordProperties) {
      if (name != p.name) continue;
      std::visit(
          [&](auto member) {
            auto& field = record.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, int32_t>) {
              if (!json_fields::ReadInt32SameValue(value, field))
                Unread(unread, "", name, "a 32-bit integer");
            } else if constexpr (std::is_same_v<T, bool>) {
              if (!json_fields::ReadFlagSameValue(value, field)) Unread(unread, "", name, "a flag");
            } else if constexpr (std::is_same_v<T, std::string>) {
              if (!json_fields::ReadString(value, field)) Unread(unread, "", name, "a text");
            } else {
              if (!value.is_array()) {
                Unread(unread, "", name, "a list");
                // Leaves only the lambda: the list keeps its bare value and the loop goes on with
                // the next property.
                return;
              }
              // The list read replaces whatever the bare record holds instead of adding to it.
              field.clear();
              for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_object()) {
                  // The index is the element's place in the JSON, not on the board: a number as
                  // third element is reported as "heroAreaList[2]", and the elements after it move
                  // up.
                  Unread(unread, "", name + "[" + std::to_string(i) + "]", "a board entry");
                  continue;
                }
                field.push_back(HeroAreaFromJson(value[i], unread));
              }
            }
          },
          p.field);
      break;
    }
  }
  return record;
}

// {"gameData": {}} yields a holder with the bare record, while {"gameData": 5} yields nullopt, so
// a caller can tell an empty record from an absent one.
std::optional<gameSaveData> HolderFromJson(const Json& object, std::vector<std::string>* unread) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find("gameData");
  if (it == object.end() || !it->is_object()) return std::nullopt;
  gameSaveData holder;
  holder.gameData = RecordFromJson(*it, unread);
  return holder;
}

}  // namespace game
