// Values in the save file and the preference file that are not in the form the game
// writes: another form of the same value reads as that value; anything that cannot be
// read as itself is logged by name and leaves a copy of the whole file, so the next write
// loses nothing the player had.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "persistence/progress_code.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/kept_copies.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/save_store.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Record = gameSaveData::gameSaveStatus;

class DamagedValues : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
    fs::create_directories(folder);
  }
  void TearDown() override {
    GameStores::Reset();
    TempDataFolder::TearDown();
  }
  fs::path SavePath() const {
    return folder / (std::string(GameSaveFile::kSaveFileName) + zd::SaveStore::kExtension);
  }
  fs::path PrefsPath() const { return folder / zd::PrefStore::kFileName; }
  void Reset() {
    GameStores::Reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
  }

  zd::Clock clock;
};

// A record as a player at level 9 has it, with one property replaced by raw JSON text.
std::string SaveText(const char* property, const char* value) {
  Json record = {
      {"gameLevel", 9},
      {"currGameOffTime", "-8585864593554775808"},
      {"gameMoney", 480},
      {"isMusicOn", true},
      {"isSoundOn", true},
      {"isVibrateOn", true},
      {"heroLevel", 4},
      {"unlockedAreaNum", 15},
      {"heroAreaList", Json::array({{{"areaID", 0}, {"heroType", 0}, {"heroAreaLevel", 3}},
                                    {{"areaID", 4}, {"heroType", 1}, {"heroAreaLevel", 2}}})}};
  std::string text = Json{{GameSaveFile::kGameDataTag, {{"gameData", record}}}}.dump();
  if (!property) return text;
  // Put the raw value in place of the property's, whatever its form.
  const std::string key = std::string("\"") + property + "\":";
  size_t at = text.find(key);
  if (at == std::string::npos) {
    at = text.find("\"gameData\":{") + 12;
    return text.insert(at, key + value + ",");
  }
  size_t start = at + key.size();
  int depth = 0;
  size_t end = start;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
  }
  return text.replace(start, end - start, value);
}

TEST_F(DamagedValues, SaveFile) {
  using Check = std::function<bool(const Record&)>;
  struct Case {
    const char* property;
    const char* value;
    Check loaded;     // what the record holds after the load
    bool keepsACopy;  // the file could not be read as it is
  };
  const Case cases[] = {
      // The same value in another form.
      {"gameLevel", "12.0", [](const Record& r) { return r.gameLevel == 12; }, false},
      {"gameMoney", "2500.0", [](const Record& r) { return r.gameMoney == 2500; }, false},
      {"gameLevel", "\"5\"", [](const Record& r) { return r.gameLevel == 5; }, false},
      {"gameMoney", "\"300\"", [](const Record& r) { return r.gameMoney == 300; }, false},
      {"isSoundOn", "0", [](const Record& r) { return !r.isSoundOn; }, false},
      {"heroAreaList",
       R"([{"areaID":"0","heroType":0,"heroAreaLevel":3.0},{"areaID":4,"heroType":"1","heroAreaLevel":2}])",
       [](const Record& r) {
         return r.heroAreaList.size() == 2 && r.heroAreaList[0].heroAreaLevel == 3;
       },
       false},
      // Values that are not the value: the field keeps its bare value, the file a copy.
      {"gameMoney", "1000000000000", [](const Record& r) { return r.gameMoney == 0; }, true},
      {"gameMoney", "12.5", [](const Record& r) { return r.gameMoney == 0; }, true},
      {"gameMoney", "\"lots\"", [](const Record& r) { return r.gameMoney == 0; }, true},
      {"gameLevel", "[9]", [](const Record& r) { return r.gameLevel == 1; }, true},
      {"isMusicOn", "\"loud\"", [](const Record& r) { return !r.isMusicOn; }, true},
      {"currGameOffTime", "{}", [](const Record& r) { return r.currGameOffTime.empty(); }, true},
      {"heroAreaList", R"({"areaID":0,"heroType":0,"heroAreaLevel":3})",
       [](const Record& r) { return r.heroAreaList.empty(); }, true},
      {"heroAreaList", R"([7,{"areaID":4,"heroType":1,"heroAreaLevel":2}])",
       [](const Record& r) { return r.heroAreaList.size() == 1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " = " + c.value);
    Reset();
    const std::string text = SaveText(c.property, c.value);
    ASSERT_TRUE(zd::WriteFileAtomic(SavePath(), text));

    zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
    GameSaveFile file(store, clock);
    zd::LogCapture log;
    GameSaveFile::LoadResult loaded = file.Load();
    EXPECT_FALSE(loaded.isNewGame);
    EXPECT_TRUE(c.loaded(loaded.holder.gameData)) << text;
    EXPECT_EQ(loaded.keptAside, c.keepsACopy);
    // Whatever loads can be handed on as a progress code.
    EXPECT_EQ(ProgressCode::Check({loaded.holder.gameData, {}}), "");

    std::vector<fs::path> copies = zd::KeptCopies::List(SavePath(), "damaged");
    if (c.keepsACopy) {
      EXPECT_TRUE(log.Contains(c.property)) << log.errors;
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(copies[0], loaded.keptCopy);
      // The next save replaces the record; the copy keeps the file as it was.
      ASSERT_TRUE(file.Save(&loaded.holder));
      EXPECT_EQ(zd::ReadFile(copies[0]).value_or(""), text);
      EXPECT_NE(zd::ReadFile(SavePath()).value_or(""), text);
    } else {
      EXPECT_TRUE(log.errors.empty()) << log.errors;
      EXPECT_TRUE(copies.empty());
    }
  }
}

// The preferences of a player past the first start, at hero price 310.
Json PlayerPrefs() {
  return {{"FirstGame", 1},
          {"CurrentCoinBuyNear", 310},
          {"CurrentCoinBuyFar", 310},
          {"Tutorial1", 3},
          {"ListUnlockedPlayerNear", "0,1,2"},
          {"DateDaily", "2021-03-07 09:05:30 PM"},
          {"LevelDamage0", 4}};
}

TEST_F(DamagedValues, Preferences) {
  using Check = std::function<bool(GamePrefs&)>;
  struct Case {
    const char* key;
    Json value;
    Check reads;
    bool keepsACopy;
  };
  const Case cases[] = {
      // The same value in another form.
      {"FirstGame", true, [](GamePrefs& p) { return p.GetFlag(PrefKeys::FirstGame); }, false},
      {"FirstGame", "1", [](GamePrefs& p) { return p.GetFlag(PrefKeys::FirstGame); }, false},
      {"CurrentCoinBuyNear", 310.0,
       [](GamePrefs& p) { return p.GetInt(PrefKeys::CurrentCoinBuyNear) == 310; }, false},
      {"CurrentCoinBuyNear", "310",
       [](GamePrefs& p) { return p.GetInt(PrefKeys::CurrentCoinBuyNear) == 310; }, false},
      {"LevelDamage0", "4", [](GamePrefs& p) { return p.GetInt(PrefKeys::LevelDamage, 0) == 4; },
       false},
      {"ListUnlockedPlayerNear", 0,
       [](GamePrefs& p) {
         return p.GetList(PrefKeys::ListUnlockedPlayerNear) == std::vector<int32_t>{0};
       },
       false},
      // Not the value: read as the default, named in the log, and the file copied.
      {"Tutorial1", 2.5, [](GamePrefs& p) { return p.GetInt(PrefKeys::Tutorial1) == 0; }, true},
      {"Tutorial1", "done", [](GamePrefs& p) { return p.GetInt(PrefKeys::Tutorial1) == 0; }, true},
      {"CurrentCoinBuyFar", 4294967296LL,
       [](GamePrefs& p) { return p.GetInt(PrefKeys::CurrentCoinBuyFar) == 100; }, true},
      {"ListUnlockedPlayerNear", Json::array({0, 1, 2}),
       [](GamePrefs& p) {
         return p.GetList(PrefKeys::ListUnlockedPlayerNear) == std::vector<int32_t>{0};
       },
       true},
      {"ListUnlockedPlayerNear", "0,one,2",
       [](GamePrefs& p) {
         return p.GetList(PrefKeys::ListUnlockedPlayerNear) == std::vector<int32_t>{0, 2};
       },
       true},
      {"DateDaily", 20210307, [](GamePrefs& p) { return p.GetString(PrefKeys::DateDaily).empty(); },
       true},
      {"LevelDamage0", Json::object(),
       [](GamePrefs& p) { return p.GetInt(PrefKeys::LevelDamage, 0) == 1; }, true},
      {"someOtherKey", Json::array(), [](GamePrefs&) { return true; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    Reset();
    Json doc = PlayerPrefs();
    doc[c.key] = c.value;
    const std::string text = doc.dump();
    ASSERT_TRUE(zd::WriteFileAtomic(PrefsPath(), text));

    zd::LogCapture log;
    GameStores& stores = GameStores::Install(folder, &clock);
    GamePrefs prefs = stores.prefs();
    EXPECT_TRUE(c.reads(prefs));
    std::deque<std::string> told = stores.health().TakeKeptAsideLines();
    std::vector<fs::path> copies = zd::KeptCopies::List(PrefsPath(), "damaged");
    if (c.keepsACopy) {
      EXPECT_TRUE(log.Contains(c.key)) << log.errors;
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(zd::ReadFile(copies[0]).value_or(""), text);
      EXPECT_EQ(told, std::deque<std::string>{StoreHealth::kPrefsKeptAside});
    } else {
      EXPECT_TRUE(log.errors.empty()) << log.errors;
      EXPECT_TRUE(copies.empty());
      EXPECT_TRUE(told.empty());
    }
    // However the flag was written, a player past the first start keeps their prices.
    EXPECT_FALSE(prefs.ApplyFirstStartDefaults());
    if (std::string(c.key) != "CurrentCoinBuyNear") {
      EXPECT_EQ(prefs.GetInt(PrefKeys::CurrentCoinBuyNear), 310);
    }
    // A write after the load leaves the copy as it was.
    prefs.SetInt(PrefKeys::Tutorial3, 2);
    for (const fs::path& copy : copies) EXPECT_EQ(zd::ReadFile(copy).value_or(""), text);
  }
}

TEST_F(DamagedValues, AnUnreadablePreferenceFileIsKeptAsideAndTold) {
  ASSERT_TRUE(zd::WriteFileAtomic(PrefsPath(), "{\"FirstGame\": 1,"));
  zd::LogCapture log;
  GameStores& stores = GameStores::Install(folder, &clock);
  EXPECT_EQ(stores.health().TakeKeptAsideLines(),
            std::deque<std::string>{StoreHealth::kPrefsKeptAside});
  EXPECT_TRUE(stores.health().TakeKeptAsideLines().empty()) << "told once";
  EXPECT_TRUE(log.Contains(StoreHealth::kPrefsKeptAside)) << log.errors;
}

}  // namespace
}  // namespace game
