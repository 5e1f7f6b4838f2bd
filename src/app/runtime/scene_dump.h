// The scene tree as JSON, for --dump and the script's print command.
#pragma once

#include <nlohmann/json.hpp>

namespace zd {

class Engine;
class GameObject;

nlohmann::ordered_json DumpObject(const GameObject& object, bool withChildren);
nlohmann::ordered_json DumpScene(const Engine& engine);

}  // namespace zd
