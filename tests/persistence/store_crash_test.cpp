// The stores across power loss: a play session (preference changes, saves, progress-code
// imports) runs over a crash-simulating file layer that stops it at each of its calls and
// keeps only what a disk would. After recovery the folder must load without damage and
// hold exactly the state of the last acknowledged write, or of the one in flight; an
// import leaves the old pair of files or the new pair, never one of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "persistence/progress_code.h"
#include "persistence/progress_transfer.h"
#include "persistence/temp_data_folder.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/save_store.h"
#include "support/file_layers.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using zd::testfs::CrashFileLayer;
using zd::testfs::ScopedFileLayer;

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

ProgressSnapshot OtherDevice(int level) {
  ProgressSnapshot s;
  s.record.gameLevel = level;
  s.record.gameMoney = 1000 * level;
  s.record.currGameOffTime = "-8585864593554775808";
  s.record.heroAreaList = {{2, 2, 7}, {5, 0, 3}};
  s.prefs = {{"Tutorial1", 3},
             {"ListUnlockedPlayerPhep", std::string("0,6")},
             {"CurrentCoinBuyNear", 100 + level}};
  return s;
}

class StoreCrashTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
  }
  void TearDown() override {
    GameStores::Reset();
    TempDataFolder::TearDown();
  }

  // One step of play; true when the game was told it is stored.
  using Step = std::function<bool(GameStores&)>;

  std::vector<Step> Session() {
    auto pref = [](const char* key, int value) {
      return [=](GameStores& s) { return s.prefStore().SetInt(key, value); };
    };
    auto text = [](const char* key, std::string value) {
      return [=](GameStores& s) { return s.prefStore().SetString(key, value); };
    };
    auto save = [this](int level, int money) {
      return [=, this](GameStores& s) {
        gameSaveData holder;
        holder.initGameSaveData();
        holder.gameData.gameLevel = level;
        holder.gameData.gameMoney = money;
        holder.gameData.heroAreaList = {{0, 0, level % 10 + 1}};
        GameSaveFile file(s.saveStore(), clock);
        return file.Save(&holder);
      };
    };
    auto import = [this](int level) {
      return [=, this](GameStores& s) {
        return ProgressTransfer::Import(*ProgressCode::Encode(OtherDevice(level)), s, clock)
                   .error == ProgressError::None;
      };
    };
    return {pref("Tutorial1", 1),
            text("ListUnlockedPlayerNear", "0,1"),
            save(2, 170),
            pref("CurrentCoinBuyNear", 150),
            text("DateDaily", std::string(900, 'd')),
            save(3, 260),
            import(12),
            pref("Tutorial1", 3),
            save(13, 12345),
            import(20),
            text("ListUnlockedPlayerNear", "0,1,2"),
            save(21, 99)};
  }

  // What a fresh start reads from the folder, as text; fails the test when it is not a
  // clean load. Stores of its own, so a session's installed stores live on.
  std::string DiskState() {
    zd::LogCapture log;
    zd::FinishInterruptedWrites(
        folder, {zd::PrefStore::kFileName,
                 std::string(GameSaveFile::kSaveFileName) + zd::SaveStore::kExtension});
    zd::PrefStore prefs(folder);
    zd::SaveStore save(folder, GameSaveFile::kSaveFileName);
    std::string state = PrefsAsJson(prefs.All()).dump();
    GameSaveFile file(save, clock);
    GameSaveFile::LoadResult loaded = file.Load();
    if (loaded.isNewGame) {
      state += " | no record";
    } else {
      state += " | level " + std::to_string(loaded.holder.gameData.gameLevel) + ", coins " +
               std::to_string(loaded.holder.gameData.gameMoney);
    }
    EXPECT_FALSE(loaded.recoveredFromDamage);
    EXPECT_TRUE(log.errors.empty()) << log.errors;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
    return state;
  }

  static nlohmann::json PrefsAsJson(const zd::PrefStore::Values& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values)
      std::visit([&, k = key](const auto& v) { out[k] = v; }, value);
    return out;
  }

  void FreshFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
  }

  zd::Clock clock;
};

TEST_F(StoreCrashTest, TheLastAcknowledgedStateSurvivesACrashAtAnyCall) {
  const std::vector<Step> steps = Session();

  // Without a crash: the state after each step, and how many file calls the session makes.
  FreshFolder();
  std::vector<std::string> states = {DiskState()};
  int64_t calls = 0;
  {
    GameStores& stores = GameStores::Install(folder);
    CrashFileLayer layer(folder);
    for (const Step& step : steps) {
      {
        ScopedFileLayer scoped(layer);
        ASSERT_TRUE(step(stores));
      }
      states.push_back(DiskState());
    }
    calls = layer.calls();
    GameStores::Reset();
  }
  ASSERT_GT(calls, 0);
  RecordProperty("fileCalls", static_cast<int>(calls));

  const int trials = EnvNumber("ZD_CRASH_TRIALS", 300);
  zd::Random random(static_cast<uint64_t>(EnvNumber("ZD_CRASH_SEED", 20261224)));
  int midImport = 0;
  for (int trial = 0; trial < trials; ++trial) {
    // Every call in turn, again and again: each crash point meets other power losses.
    const int64_t crashAt = trial % calls;
    SCOPED_TRACE("trial " + std::to_string(trial) + ", crash at call " + std::to_string(crashAt));
    FreshFolder();
    size_t acknowledged = 0;
    std::string survivors;
    {
      zd::LogCapture quiet;  // the failed writes after the crash log errors
      GameStores& stores = GameStores::Install(folder);
      CrashFileLayer layer(folder, crashAt);
      {
        ScopedFileLayer scoped(layer);
        for (const Step& step : steps) {
          const bool stored = step(stores);
          if (!stored || layer.crashed()) break;
          ++acknowledged;
        }
      }
      ASSERT_TRUE(layer.crashed());
      GameStores::Reset();
      survivors = layer.PowerLoss(random);
    }
    // The start after the crash may itself be cut short, at any of its calls.
    {
      zd::LogCapture quiet;
      CrashFileLayer layer(folder, random.Range(0, 12));
      {
        ScopedFileLayer scoped(layer);
        GameStores::Install(folder);
      }
      GameStores::Reset();
      survivors += "-- after a crash in recovery:\n" + layer.PowerLoss(random);
    }
    const std::string state = DiskState();
    ASSERT_LT(acknowledged, states.size() - 1);
    const bool last = state == states[acknowledged];
    const bool inFlight = state == states[acknowledged + 1];
    ASSERT_TRUE(last || inFlight) << "acknowledged " << acknowledged << " steps; read\n  " << state
                                  << "\nexpected\n  " << states[acknowledged] << "\nor\n  "
                                  << states[acknowledged + 1] << "\nfiles:\n"
                                  << survivors;
    if (acknowledged == 6 || acknowledged == 9) ++midImport;
  }
  // The imports are a good share of the calls; make sure the trials reached them.
  if (trials >= 100) {
    EXPECT_GT(midImport, 0);
  }
}

}  // namespace
}  // namespace game
