// The written form of the save record. Properties are written in declaration order;
// the readers match properties by exact name, skip any other name, and leave a missing
// property at the bare value.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "persistence/game_save_data.h"

namespace game {

nlohmann::ordered_json ToJson(const gameSaveData::heroAreaAttribute& entry);
nlohmann::ordered_json ToJson(const gameSaveData::gameSaveStatus& record);
// {"gameData": record}
nlohmann::ordered_json ToJson(const gameSaveData& holder);

// Another form of the same value is read as that value (12.0 or "12" for 12, 0 or 1 for a
// flag). A value that cannot be read as its field (another kind, an integer outside 32
// bits, a list element that is no object) is logged, leaves the field at its bare value
// (the element is dropped), and is described in `unread` when given.
gameSaveData::heroAreaAttribute HeroAreaFromJson(const nlohmann::ordered_json& object,
                                                 std::vector<std::string>* unread = nullptr);
gameSaveData::gameSaveStatus RecordFromJson(const nlohmann::ordered_json& object,
                                            std::vector<std::string>* unread = nullptr);
// Nullopt when `object` is not an object or has no object under "gameData".
std::optional<gameSaveData> HolderFromJson(const nlohmann::ordered_json& object,
                                           std::vector<std::string>* unread = nullptr);

}  // namespace game
