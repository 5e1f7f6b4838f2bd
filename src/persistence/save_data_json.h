// The written form of the save record. Properties are written in declaration order;
// the readers match properties by exact name, skip any other name, and leave a missing
// property at the bare value.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "persistence/game_save_data.h"

namespace game {

nlohmann::ordered_json ToJson(const gameSaveData::heroAreaAttribute& entry);
nlohmann::ordered_json ToJson(const gameSaveData::gameSaveStatus& record);
// {"gameData": record}
nlohmann::ordered_json ToJson(const gameSaveData& holder);

// A value of the wrong type (or an integer outside 32 bits) is logged and the field
// keeps its bare value; a list element that is not an object is logged and dropped.
gameSaveData::heroAreaAttribute HeroAreaFromJson(const nlohmann::ordered_json& object);
gameSaveData::gameSaveStatus RecordFromJson(const nlohmann::ordered_json& object);
// Nullopt when `object` is not an object or has no object under "gameData".
std::optional<gameSaveData> HolderFromJson(const nlohmann::ordered_json& object);

}  // namespace game
