/*
 * Moves progress between devices through GameStores: Export turns a record and the stored
 * preferences into a code, and Import checks a code and then replaces the save file and the
 * preferences together. The fixture installs stores over a temporary folder, plays a small game
 * into them and describes a second device's progress to import. Results are read both from the
 * installed stores and through fresh ones over the same folder, because memory and disk must
 * agree. Refused codes and failed writes must leave both as they were.
 */
#include "persistence/progress_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "support/file_layers.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class ProgressTransferTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
    // Install needs the folder, so it follows the base SetUp; the pointer is null until then.
    stores = &GameStores::Install(folder);
  }
  void TearDown() override {
    // Runs in the reverse order of SetUp: the stores go before the base class tears down its part.
    GameStores::Reset();
    TempDataFolder::TearDown();
  }

  // This device's own progress: level 4, two heroes, the lessons done.
  void PlaySomeGame() {
    // ASSERT works only in a function that returns void, and a failure leaves just this helper;
    // the calling test goes on.
    zd::PrefStore& prefs = stores->prefStore();
    ASSERT_TRUE(prefs.SetInt("Tutorial1", 3));
    // The imported preferences lack this key, so it shows whether Import replaces the old values
    // or merely merges new ones in.
    ASSERT_TRUE(prefs.SetInt("OnlyOnThisDevice", 9));
    ASSERT_TRUE(prefs.SetString("ListUnlockedPlayerNear", "0,1"));
    gameSaveData holder;
    holder.gameData.gameLevel = 4;
    holder.gameData.gameMoney = 420;
    holder.gameData.heroAreaList = {{0, 0, 2}, {1, 1, 1}};
    GameSaveFile file(stores->saveStore(), clock);
    ASSERT_TRUE(file.Save(&holder));
  }
  // The progress of another device, as its code.
  static ProgressSnapshot OtherDevice() {
    // Differs from this device's game in level, coins and heroes, and shares only the Tutorial1
    // preference with it, so a mix of the two would show.
    ProgressSnapshot s;
    s.record.gameLevel = 12;
    s.record.gameMoney = 9000;
    s.record.currGameOffTime = "-8585864593554775808";
    s.record.heroAreaList = {{2, 2, 7}, {5, 0, 3}};
    s.prefs = {{"Tutorial1", 3}, {"ListUnlockedPlayerPhep", std::string("0,6")}};
    return s;
  }
  // The record on disk, read by a store of its own.
  gameSaveData::gameSaveStatus DiskRecord() const {
    zd::SaveStore fresh(folder, GameSaveFile::kSaveFileName);
    GameSaveFile file(fresh, clock);
    GameSaveFile::LoadResult loaded = file.Load();
    // EXPECT, not ASSERT, because the function returns a value.
    EXPECT_FALSE(loaded.isNewGame);
    return loaded.holder.gameData;
  }
  // A missing file gives a text of its own, so one that disappears between two readings shows up
  // as a difference.
  std::string Bytes(const fs::path& p) const { return zd::ReadFile(p).value_or("<missing>"); }

  zd::Clock clock;
  GameStores* stores = nullptr;
};

TEST_F(ProgressTransferTest, ExportCarriesTheRecordAndEveryStoredPreference) {
  PlaySomeGame();
  // Read back from disk so that it includes the time stamp Save put in.
  gameSaveData::gameSaveStatus record = DiskRecord();
  std::optional<std::string> code = ProgressTransfer::Export(record, *stores);
  ASSERT_TRUE(code.has_value());
  ProgressCode::Decoded back = ProgressCode::Decode(*code);
  ASSERT_TRUE(back.snapshot.has_value()) << back.detail;
  EXPECT_EQ(back.snapshot->record, record);
  EXPECT_EQ(back.snapshot->prefs, stores->prefStore().All());
  EXPECT_EQ(back.snapshot->prefs.size(), 3u);
}

TEST_F(ProgressTransferTest, ImportReplacesBothStoresOnDiskAndInMemory) {
  PlaySomeGame();
  const ProgressSnapshot other = OtherDevice();
  ProgressTransfer::Imported imported =
      ProgressTransfer::Import(*ProgressCode::Encode(other), *stores, clock);
  ASSERT_EQ(imported.error, ProgressError::None);
  EXPECT_EQ(imported.holder.gameData, other.record);

  EXPECT_EQ(DiskRecord(), other.record);
  // The other device's preferences, and none of this one's left over.
  EXPECT_EQ(zd::PrefStore(folder).All(), other.prefs);
  EXPECT_EQ(stores->prefStore().All(), other.prefs);
  // The stored value was 9; getting the default -5 proves that the key itself is gone.
  EXPECT_EQ(stores->prefStore().GetInt("OnlyOnThisDevice", -5), -5);
}

TEST_F(ProgressTransferTest, ARefusedCodeLeavesBothFilesByteIdentical) {
  PlaySomeGame();
  const std::string save = Bytes(stores->saveStore().FilePath());
  const std::string prefs = Bytes(stores->prefStore().FilePath());
  const zd::PrefStore::Values before = stores->prefStore().All();
  ProgressSnapshot badRecord = OtherDevice();
  std::string good = *ProgressCode::Encode(badRecord);
  struct Case {
    std::string code;
    ProgressError error;
  };
  // Taking three characters off a good code leaves five of the eight hex digits of its check,
  // hence Damaged. The long run of Z has no valid prefix either, but its length is judged first.
  // The sealed record passes the check and fails on its content.
  const Case cases[] = {
      {"", ProgressError::Empty},
      {"my progress", ProgressError::NotACode},
      {"ZD9" + good.substr(3), ProgressError::OtherVersion},
      {good.substr(0, good.size() - 3), ProgressError::Damaged},
      {ProgressCode::Seal(R"({"record":{"gameLevel":-3},"prefs":{}})"), ProgressError::BadContent},
      {std::string(ProgressCode::kMaxLength + 1, 'Z'), ProgressError::TooLong},
  };
  for (const Case& c : cases) {
    // Only the first 40 characters go into the trace, as one of the codes is longer than
    // kMaxLength.
    SCOPED_TRACE(c.code.substr(0, 40));
    zd::LogCapture log;
    EXPECT_EQ(ProgressTransfer::Import(c.code, *stores, clock).error, c.error);
    EXPECT_NE(log.errors.find("progress code: refused"), std::string::npos);
    EXPECT_EQ(Bytes(stores->saveStore().FilePath()), save);
    EXPECT_EQ(Bytes(stores->prefStore().FilePath()), prefs);
    EXPECT_EQ(stores->prefStore().All(), before);
  }
}

TEST_F(ProgressTransferTest, AStoreThatCannotBeWrittenChangesNothing) {
  // Each file the import writes before its commit point, made to fail in turn: the new
  // preferences, the new record, the marker that commits both.
  const char* blocked[] = {"preferences.json.next",
                           "idleheroKorvathMergeZandroveGameDataFile202011.json.next",
                           zd::kCommitMarker};
  for (const char* name : blocked) {
    SCOPED_TRACE(name);
    // Plays the same game again for each round, so the values compared below start out the same
    // whichever write is blocked.
    PlaySomeGame();
    const std::string save = Bytes(stores->saveStore().FilePath());
    const std::string prefs = Bytes(stores->prefStore().FilePath());
    const zd::PrefStore::Values before = stores->prefStore().All();

    {
      zd::testfs::FailingFileLayer failing({name});
      // The failing layer applies only inside this block. It is declared before the scope object,
      // so it outlives it, and the checks after the block read and write normally.
      zd::testfs::ScopedFileLayer scoped(failing);
      zd::LogCapture log;
      EXPECT_EQ(
          ProgressTransfer::Import(*ProgressCode::Encode(OtherDevice()), *stores, clock).error,
          ProgressError::WriteFailed);
    }
    EXPECT_EQ(Bytes(stores->saveStore().FilePath()), save);
    EXPECT_EQ(Bytes(stores->prefStore().FilePath()), prefs);
    EXPECT_EQ(stores->prefStore().All(), before);
    // The save store holds the disk's record again, so a later save keeps it whole.
    std::optional<nlohmann::ordered_json> held =
        stores->saveStore().Read(GameSaveFile::kGameDataTag);
    // The store may already have taken in the new record when a write failed. If it kept that, the
    // next save would bring level 12 to disk without the preferences that belong to it.
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ((*held)["gameData"]["gameLevel"], 4);
    // Nothing staged is left for a later start to pick up.
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().find(".next"), std::string::npos);
  }
}

}  // namespace
}  // namespace game
