/*
 * Checks that data on disk survives failed writes, damaged files, planted links and killed
 * processes. The first part covers the file helpers: a write goes to a uniquely named temporary
 * file that is renamed over the target, and a group of files is committed through a marker that
 * the next start finishes or drops. The preference store, which writes on each changed value, and
 * the save store, which writes on Commit, are then tested on top of them, mostly by opening a
 * second store on the same folder to see what really reached the disk. The last part kills a
 * writing child process and compares the files with the writes it reported.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/save_store.h"
#include "support/file_layers.h"

namespace zd {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// mkdtemp fills in the XXXXXX in place, so it needs a writable buffer, and the string then holds
// the real path. ADD_FAILURE is used because the ASSERT macros work only in functions that return
// void.
fs::path MakeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "zd-stores-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
  return pattern;
}

// Sorted, because directory iteration has no defined order and the tests compare whole lists.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Finds files by the tag that stands between the old name and the time stamp, as in
// "prefs.json.damaged-20210307-210530".
std::vector<std::string> MovedAside(const fs::path& folder) {
  std::vector<std::string> out;
  for (const std::string& name : FileNames(folder))
    if (name.find(".damaged-") != std::string::npos) out.push_back(name);
  return out;
}

// The folder must exist already, since WriteFileAtomic does not create it. A failed ASSERT here
// leaves only this helper; the calling test goes on.
void WriteRaw(const fs::path& path, std::string_view text) {
  ASSERT_TRUE(WriteFileAtomic(path, text));
}

// Each test gets its own data folder, which does not exist yet: the stores create it.
class StoreTest : public ::testing::Test {
 protected:
  // Only the root is created. Tests that place files before opening a store have to create
  // `folder` themselves.
  void SetUp() override {
    root_ = MakeTempFolder();
    folder = root_ / "data";
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path folder;

 private:
  fs::path root_;
};

// Files that are not a JSON object, all moved aside by both stores.
const char* const kDamagedTexts[] = {"{\"gameLevel\": 3,", "[1, 2, 3]", "",      "42",
                                     "\"text\"",           "null",      "{} {}", "\x01\x02garbage"};

// [SECTION] Atomic files

using AtomicFile = StoreTest;

TEST_F(AtomicFile, WritesReplacesAndLeavesNoTemporaryFile) {
  fs::create_directories(folder);
  fs::path file = folder / "a.json";
  // A missing file reads as no value and an empty one as "", so callers can tell the two apart.
  EXPECT_FALSE(ReadFile(file));
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  ASSERT_TRUE(WriteFileAtomic(file, std::string(100000, 'x')));
  EXPECT_EQ(ReadFile(file), std::string(100000, 'x'));
  // Going from 100000 bytes to none shows that the old content is replaced, not written over from
  // the start.
  ASSERT_TRUE(WriteFileAtomic(file, ""));
  EXPECT_EQ(ReadFile(file), "");
  EXPECT_EQ(FileNames(folder), std::vector<std::string>{"a.json"});
}

TEST_F(AtomicFile, FailedWriteKeepsTheOldFile) {
  fs::create_directories(folder);
  fs::path file = folder / "a.json";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  {
    // The temporary file cannot be made: the write fails before the rename.
    testfs::FailingFileLayer failing({"a.json.tmp-"});
    // In force until the block ends, so the reads after it use the normal file layer again.
    testfs::ScopedFileLayer scoped(failing);
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    EXPECT_NE(log.errors.find("a.json"), std::string::npos) << log.errors;
  }
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(FileNames(folder), std::vector<std::string>{"a.json"});

  // A missing parent folder is an error, and the write must not create it as a side effect.
  EXPECT_FALSE(WriteFileAtomic(folder / "missing" / "b.json", "x"));
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(AtomicFile, MoveAsideNeverOverwrites) {
  fs::create_directories(folder);
  fs::path file = folder / "prefs.json";
  DateTime when = DateTime::FromParts(2021, 3, 7, 21, 5, 30).value();
  LogCapture log;
  std::vector<fs::path> moved;
  for (int i = 1; i <= 3; ++i) {
    WriteRaw(file, "bad " + std::to_string(i));
    // The same time stamp is used three times, so the plain name is taken after the first move and
    // the later ones need the suffixes -2 and -3. Without them a rename would silently destroy the
    // earlier copy.
    moved.push_back(MoveAside(file, "damaged", when));
    EXPECT_FALSE(fs::exists(file));
  }
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(moved[0].filename(), "prefs.json.damaged-20210307-210530");
  EXPECT_EQ(moved[1].filename(), "prefs.json.damaged-20210307-210530-2");
  EXPECT_EQ(moved[2].filename(), "prefs.json.damaged-20210307-210530-3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(moved[i]), "bad " + std::to_string(i + 1));
  EXPECT_NE(log.errors.find("prefs.json.damaged-20210307-210530-3"), std::string::npos);

  // Nothing to move: an empty path and an error, nothing created.
  EXPECT_TRUE(MoveAside(folder / "none.json", "damaged", when).empty());
  EXPECT_EQ(MovedAside(folder).size(), 3u);
}

// The permission bits a new file gets from `mode` under this process's umask.
mode_t Masked(mode_t mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mode & ~mask & 0777;
}

TEST_F(AtomicFile, WritesNeverGoThroughALink) {
  // A link planted where a writer might write: at the file itself, or at the temporary
  // name older builds used. The file the link points to must never change.
  struct Case {
    const char* link;
    // The link's target does not exist. Writing through such a link would create the target, so
    // the check below expects the victim to be still missing.
    bool dangling;
  };
  const Case cases[] = {{"a.json", false}, {"a.json", true}, {"a.json.tmp", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + (c.dangling ? " (dangling)" : ""));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path victim = folder / "victim.txt";
    if (!c.dangling) WriteRaw(victim, "precious");
    // The relative target resolves from the link's own folder, so it points at `victim` beside it.
    fs::create_symlink("victim.txt", folder / c.link);

    ASSERT_TRUE(WriteFileAtomic(folder / "a.json", "new"));
    EXPECT_EQ(ReadFile(victim), c.dangling ? std::nullopt : std::optional<std::string>("precious"));
    EXPECT_FALSE(fs::is_symlink(folder / "a.json")) << "the link itself is replaced";
    EXPECT_EQ(ReadFile(folder / "a.json"), "new");
  }
}

TEST_F(AtomicFile, TemporaryFilesAreExclusiveAndCreatedWithTheirFinalMode) {
  fs::create_directories(folder);
  for (mode_t mode : {mode_t{0644}, mode_t{0600}}) {
    SCOPED_TRACE(mode);
    testfs::ModeRecordingLayer layer;
    {
      testfs::ScopedFileLayer scoped(layer);
      ASSERT_TRUE(WriteFileAtomic(folder / "a.json", "one", mode));
      ASSERT_TRUE(WriteFileAtomic(folder / "a.json", "two", mode));
    }
    // Two writes to one target must give two recorded creations, so neither reuses a name or opens
    // a file that is already there.
    ASSERT_EQ(layer.createdModes.size(), 2u) << "each write its own temporary name";
    for (const auto& [name, created] : layer.createdModes) {
      EXPECT_EQ(name.rfind("a.json.tmp-", 0), 0u) << name;
      // The mode is checked at creation, not just at the end: setting it afterwards would leave a
      // 0600 file readable by others for a moment.
      EXPECT_EQ(created, Masked(mode)) << name;
    }
    // The second round replaces a 0644 file with a 0600 one, so the final mode must come from the
    // new file, not from the one it replaces.
    EXPECT_EQ(fs::status(folder / "a.json").permissions() & fs::perms::all,
              static_cast<fs::perms>(Masked(mode)));
  }
}

TEST_F(AtomicFile, AppendsNeverGoThroughALink) {
  fs::create_directories(folder);
  const fs::path log = folder / "events.jsonl";
  EXPECT_TRUE(AppendToFile(log, "one\n"));
  EXPECT_TRUE(AppendToFile(log, "two\n"));
  EXPECT_EQ(ReadFile(log), "one\ntwo\n");

  fs::remove(log);
  WriteRaw(folder / "victim.txt", "precious");
  fs::create_symlink("victim.txt", log);
  LogCapture capture;
  // An append has to open the existing file and cannot replace a link by renaming over it, so it
  // refuses the link and logs the failure.
  EXPECT_FALSE(AppendToFile(log, "three\n"));
  EXPECT_TRUE(capture.Contains("cannot append")) << capture.errors;
  EXPECT_EQ(ReadFile(folder / "victim.txt"), "precious");
}

TEST_F(AtomicFile, ReadStopsAtItsCap) {
  fs::create_directories(folder);
  const fs::path file = folder / "a.json";
  WriteRaw(file, std::string(40000, 'x'));
  bool tooLarge = false;
  // The cap is inclusive: 40000 bytes pass a cap of 40000 and fail one of 39999, where no partial
  // text is returned.
  EXPECT_EQ(ReadFile(file, 40000, &tooLarge), std::string(40000, 'x'));
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(ReadFile(file, 39999, &tooLarge), std::nullopt);
  EXPECT_TRUE(tooLarge);
  // `tooLarge` is still true from the call before, so this also shows that each read sets the flag
  // anew.
  EXPECT_EQ(ReadFile(folder / "none", 10, &tooLarge), std::nullopt);
  EXPECT_FALSE(tooLarge) << "missing is not too large";
}

// [SECTION] Files replaced together

using CommitTest = StoreTest;

TEST_F(CommitTest, ReplacesEveryFileAndLeavesNothingBehind) {
  fs::create_directories(folder);
  WriteRaw(folder / "a", "old a");
  WriteRaw(folder / "b", "old b");
  ASSERT_TRUE(ReplaceFilesTogether(folder, {{"a", "new a"}, {"b", "new b"}}));
  EXPECT_EQ(ReadFile(folder / "a"), "new a");
  EXPECT_EQ(ReadFile(folder / "b"), "new b");
  // Neither the staged ".next" files nor the marker may outlive a successful commit.
  EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CommitTest, AStartFinishesOrDropsWhatACrashLeft) {
  // The folder as a crash may leave it, and what the next start must make of it.
  struct Case {
    const char* what;
    // Name and content of each file present before the start. The ".next" files hold the staged
    // new contents.
    std::vector<std::pair<std::string, std::string>> files;
    std::string a, b;  // the contents after the start
    bool damaged;      // the marker was kept aside
  };
  const std::string marker = kCommitMarker;
  // The marker decides. With a complete one, each ".next" file still there is moved into place,
  // and one that is missing has already been moved, so its target is left alone. Without a marker
  // the staged files are dropped and the old contents stay. Each name in a marker ends in a
  // newline, so "a" alone is known to be cut short, and a damaged marker commits nothing, not even
  // the valid name "a" beside "../victim".
  const Case cases[] = {
      {"committed, nothing put in place yet",
       {{"a", "old a"},
        {"b", "old b"},
        {"a.next", "new a"},
        {"b.next", "new b"},
        {marker, "a\nb\n"}},
       "new a",
       "new b",
       false},
      {"committed, one put in place",
       {{"a", "new a"}, {"b", "old b"}, {"b.next", "new b"}, {marker, "a\nb\n"}},
       "new a",
       "new b",
       false},
      {"committed, both in place",
       {{"a", "new a"}, {"b", "new b"}, {marker, "a\nb\n"}},
       "new a",
       "new b",
       false},
      {"staged, never committed",
       {{"a", "old a"}, {"b", "old b"}, {"a.next", "new a"}, {"b.next", "new b"}},
       "old a",
       "old b",
       false},
      {"temporary files of cut-short writes",
       {{"a", "old a"},
        {"b", "old b"},
        {"a.tmp-0123456789ab", "{\"half"},
        {"b.next.tmp-0123456789ab", "x"},
        {"b.tmp", "left by an earlier build"},
        {marker + ".tmp-0123456789ab", "a\n"}},
       "old a",
       "old b",
       false},
      {"a marker naming another file",
       {{"a", "old a"}, {"b", "old b"}, {"a.next", "new a"}, {marker, "a\n../victim\n"}},
       "old a",
       "old b",
       true},
      {"a marker cut short",
       {{"a", "old a"}, {"b", "old b"}, {"a.next", "new a"}, {marker, "a"}},
       "old a",
       "old b",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, text] : c.files) WriteRaw(folder / name, text);

    LogCapture log;
    // The list names the files a marker may mention; a marker with any other name counts as
    // damaged.
    FinishInterruptedWrites(folder, {"a", "b"});
    EXPECT_EQ(ReadFile(folder / "a"), c.a);
    EXPECT_EQ(ReadFile(folder / "b"), c.b);
    std::vector<std::string> left = FileNames(folder);
    // The two files, plus the marker kept aside if it was damaged. Staged and temporary files must
    // be gone in each case.
    EXPECT_EQ(left.size(), c.damaged ? 3u : 2u) << ::testing::PrintToString(left);
    EXPECT_EQ(MovedAside(folder).size(), c.damaged ? 1u : 0u);
  }
}

// [SECTION] Preference store

using PrefStoreTest = StoreTest;

TEST_F(PrefStoreTest, EmptyStoreGivesDefaultsAndCreatesTheFolder) {
  PrefStore prefs(folder);
  EXPECT_TRUE(fs::is_directory(folder));
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("Tutorial1", 0), 0);
  EXPECT_EQ(prefs.GetInt("IndexDayGift", 1), 1);
  // The caller's default comes back even where it differs from zero or empty, so a missing key is
  // not stored as a value.
  EXPECT_EQ(prefs.GetString("ListUnlockedPlayerNear", "0"), "0");
  EXPECT_FALSE(prefs.HasKey("Tutorial1"));
  EXPECT_FALSE(fs::exists(prefs.FilePath())) << "reading alone writes nothing";
}

TEST_F(PrefStoreTest, EverySetIsOnDiskAtOnce) {
  PrefStore prefs(folder);
  prefs.Load();
  EXPECT_TRUE(prefs.SetInt("max", INT_MAX));
  EXPECT_TRUE(prefs.SetInt("min", INT_MIN));
  EXPECT_TRUE(prefs.SetString("list", "0,3,5"));
  EXPECT_TRUE(prefs.SetString("odd", "quote \" slash \\ newline \n tab \t \xc3\xa9"));
  EXPECT_TRUE(prefs.SetString("empty", ""));

  // Another store on the same folder sees every value without any flush.
  PrefStore again(folder);
  again.Load();
  EXPECT_EQ(again.GetInt("max", 0), INT_MAX);
  EXPECT_EQ(again.GetInt("min", 0), INT_MIN);
  EXPECT_EQ(again.GetString("list", ""), "0,3,5");
  EXPECT_EQ(again.GetString("odd", ""), "quote \" slash \\ newline \n tab \t \xc3\xa9");
  // An empty string is a stored value: it must not fall back to the default, and the key counts as
  // present.
  EXPECT_EQ(again.GetString("empty", "x"), "");
  EXPECT_TRUE(again.HasKey("empty"));

  // The file is one flat object of integers and strings.
  auto doc = nlohmann::json::parse(ReadFile(prefs.FilePath()).value());
  EXPECT_EQ(doc, (nlohmann::json{{"max", INT_MAX},
                                 {"min", INT_MIN},
                                 {"list", "0,3,5"},
                                 {"odd", "quote \" slash \\ newline \n tab \t \xc3\xa9"},
                                 {"empty", ""}}));
}

TEST_F(PrefStoreTest, WrongTypeReadsAsDefault) {
  PrefStore prefs(folder);
  prefs.SetInt("number", 5);
  prefs.SetString("text", "12");
  EXPECT_EQ(prefs.GetString("number", "def"), "def");
  // The text "12" is not parsed as a number; the stored type has to match the getter.
  EXPECT_EQ(prefs.GetInt("text", 7), 7);
  EXPECT_TRUE(prefs.HasKey("number"));
  // Setting the other type replaces the value.
  prefs.SetString("number", "now text");
  EXPECT_EQ(prefs.GetInt("number", -1), -1);
  EXPECT_EQ(prefs.GetString("number", ""), "now text");
}

TEST_F(PrefStoreTest, ValuesOfOtherTypesInTheFileReadAsDefaults) {
  fs::create_directories(folder);
  // The integers sit at the edges of 32 bits: 2147483647 is INT_MAX and fits, -2147483649 is one
  // below INT_MIN, and 4294967296 is 2^32, which would become 0 if it were cut to 32 bits.
  WriteRaw(folder / PrefStore::kFileName,
           R"({"ok": 3, "s": "x", "float": 1.5, "flag": true, "off": false, "whole": 12.0,
               "big": 4294967296, "neg": -2147483649, "u": 2147483647, "list": [1],
               "obj": {}, "nil": null})");
  LogCapture log;
  PrefStore prefs(folder);
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("ok", 0), 3);
  EXPECT_EQ(prefs.GetString("s", ""), "x");
  EXPECT_EQ(prefs.GetInt("u", 0), INT_MAX);
  // Another form of the same integer is that integer.
  EXPECT_EQ(prefs.GetInt("flag", -9), 1);
  EXPECT_EQ(prefs.GetInt("off", -9), 0);
  // 12.0 has an exact integer value and is taken; 1.5 has none and is reported as unread instead
  // of being rounded.
  EXPECT_EQ(prefs.GetInt("whole", -9), 12);
  for (const char* key : {"float", "big", "neg", "list", "obj", "nil"}) {
    EXPECT_EQ(prefs.GetInt(key, -9), -9) << key;
    EXPECT_EQ(prefs.GetString(key, "d"), "d") << key;
  }
  std::vector<std::string> unread = prefs.UnreadAtLoad();
  std::sort(unread.begin(), unread.end());
  EXPECT_EQ(unread, (std::vector<std::string>{"big", "float", "list", "neg", "nil", "obj"}));
  EXPECT_FALSE(prefs.MovedAsideAtLoad());
  EXPECT_NE(log.errors.find("float"), std::string::npos) << log.errors;
  EXPECT_TRUE(MovedAside(folder).empty()) << "a readable file is not moved aside";
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllAreDurable) {
  PrefStore prefs(folder);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  EXPECT_TRUE(prefs.DeleteKey("a"));
  // Deleting a key that does not exist succeeds, since the wanted state already holds.
  EXPECT_TRUE(prefs.DeleteKey("never there"));
  {
    PrefStore again(folder);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetInt("b", 0), 2);
  }
  EXPECT_TRUE(prefs.DeleteAll());
  PrefStore again(folder);
  EXPECT_FALSE(again.HasKey("b"));
  // DeleteAll leaves a file with an empty object. Only the first two characters are compared, so
  // trailing white space does not matter.
  EXPECT_EQ(ReadFile(prefs.FilePath()).value().substr(0, 2), "{}");
}

TEST_F(PrefStoreTest, FirstSetWithoutLoadKeepsTheStoredKeys) {
  {
    PrefStore prefs(folder);
    prefs.SetInt("kept", 4);
  }
  PrefStore prefs(folder);  // no Load(): the first use reads the file
  // A set writes the whole file, so the store has to read it first; otherwise "kept" would be lost
  // here.
  prefs.SetInt("added", 5);
  PrefStore again(folder);
  EXPECT_EQ(again.GetInt("kept", 0), 4);
  EXPECT_EQ(again.GetInt("added", 0), 5);
}

TEST_F(PrefStoreTest, OnWriteFollowsEachWriteAndUnchangedValuesCostNone) {
  PrefStore prefs(folder);
  int writes = 0;
  prefs.onWrite = [&] { ++writes; };
  prefs.SetInt("UnlockGun0", 1);
  prefs.SetString("s", "a");
  EXPECT_EQ(writes, 2);
  prefs.SetInt("UnlockGun0", 1);
  prefs.SetString("s", "a");
  EXPECT_EQ(writes, 2);
  // Setting 0 is a change from 1 and is written, and so is the first delete. The second delete
  // finds nothing to remove and costs no write, which makes four in all.
  prefs.SetInt("UnlockGun0", 0);
  prefs.DeleteKey("s");
  prefs.DeleteKey("s");
  EXPECT_EQ(writes, 4);
}

TEST_F(PrefStoreTest, FailedWriteIsReportedAndRetried) {
  PrefStore prefs(folder);
  prefs.SetInt("a", 1);
  {
    // Matches the temporary file of the preference file alone, so the write fails before the
    // rename and the old file is untouched.
    testfs::FailingFileLayer failing({"preferences.json.tmp-"});
    testfs::ScopedFileLayer scoped(failing);
    LogCapture log;
    EXPECT_FALSE(prefs.SetInt("a", 2));
    EXPECT_FALSE(log.errors.empty());
  }
  EXPECT_EQ(prefs.GetInt("a", 0), 2) << "the value lives on in memory";
  EXPECT_EQ(PrefStore(folder).GetInt("a", 0), 1) << "the file keeps the last good write";

  // Setting the same value again must not be skipped: the file does not hold it yet.
  EXPECT_TRUE(prefs.SetInt("a", 2));
  EXPECT_EQ(PrefStore(folder).GetInt("a", 0), 2);
}

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const char* text : kDamagedTexts) {
    SCOPED_TRACE(text);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path file = folder / PrefStore::kFileName;
    WriteRaw(file, text);

    LogCapture log;
    PrefStore prefs(folder);
    prefs.Load();
    EXPECT_FALSE(log.errors.empty());
    // The first text does contain a gameLevel before it breaks off. Nothing is salvaged from a
    // damaged file, so the key must be absent.
    EXPECT_FALSE(prefs.HasKey("gameLevel"));
    EXPECT_EQ(prefs.GetInt("gameLevel", 1), 1);
    std::vector<std::string> moved = MovedAside(folder);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].rfind("preferences.json.damaged-", 0), 0u);
    EXPECT_EQ(ReadFile(folder / moved[0]), text) << "moved aside, not rewritten";

    // Usable at once, and the next load finds a good file.
    EXPECT_TRUE(prefs.SetInt("gameLevel", 2));
    PrefStore again(folder);
    again.Load();
    EXPECT_EQ(again.GetInt("gameLevel", 0), 2);
    // Still the one copy from the first load: the file written after it is good and is not moved.
    EXPECT_EQ(MovedAside(folder).size(), 1u);
  }
}

TEST_F(PrefStoreTest, SizeCapsKeepTheFileSmall) {
  // A file over the cap is kept aside, as a damaged one is, and the store starts empty.
  fs::create_directories(folder);
  const fs::path file = folder / PrefStore::kFileName;
  // The padding alone is as large as the cap, so the rest of the object pushes the file over it.
  // The text is otherwise valid JSON, which leaves the size as the only reason to reject it.
  const std::string huge =
      "{\"Big\": \"" + std::string(PrefStore::kMaxFileBytes, 'x') + "\", \"Tutorial1\": 3}";
  WriteRaw(file, huge);
  {
    LogCapture log;
    PrefStore prefs(folder);
    prefs.Load();
    EXPECT_TRUE(log.Contains("larger than")) << log.errors;
    EXPECT_FALSE(prefs.HasKey("Tutorial1"));
    ASSERT_EQ(MovedAside(folder).size(), 1u);
    EXPECT_EQ(ReadFile(folder / MovedAside(folder)[0])->size(), huge.size());
  }

  // Text values: at the cap taken; over it refused and logged, nothing changes; one over
  // it in a file is dropped alone.
  PrefStore prefs(folder);
  const std::string atCap(PrefStore::kMaxValueLength, 'v');
  EXPECT_TRUE(prefs.SetString("DateDaily", atCap));
  // Taken before the refused sets, to prove below that they did not touch the file.
  const std::string onDisk = *ReadFile(file);
  {
    LogCapture log;
    EXPECT_FALSE(prefs.SetString("DateDaily", atCap + "v"));
    EXPECT_FALSE(prefs.SetString("Other", atCap + "v"));
    EXPECT_TRUE(log.Contains("refused")) << log.errors;
  }
  EXPECT_EQ(prefs.GetString("DateDaily", ""), atCap);
  EXPECT_FALSE(prefs.HasKey("Other"));
  EXPECT_EQ(ReadFile(file), onDisk);

  // This file is small enough as a whole, so the value that is one character too long is dropped
  // and its neighbour is still read.
  WriteRaw(file, "{\"Long\": \"" + atCap + "v\", \"Tutorial1\": 3}");
  LogCapture log;
  PrefStore again(folder);
  again.Load();
  EXPECT_FALSE(again.HasKey("Long"));
  EXPECT_EQ(again.GetInt("Tutorial1", 0), 3);
  EXPECT_TRUE(log.Contains("Long")) << log.errors;
}

// [SECTION] Save store

using SaveStoreTest = StoreTest;

TEST_F(SaveStoreTest, CommitRoundTripsAndKeepsPropertyOrder) {
  SaveStore save(folder, "game");
  EXPECT_EQ(save.FilePath(), folder / "game.json");
  EXPECT_FALSE(save.FileExists());
  EXPECT_FALSE(save.Read("holder"));

  // ordered_json keeps insertion order, where plain nlohmann::json would sort the names. The
  // comparison of dump() texts below depends on it.
  ordered_json record = ordered_json::object();
  record["gameLevel"] = 3;
  record["currGameOffTime"] = "-8585864593554775808";
  record["gameMoney"] = 150;
  record["isMusicOn"] = true;
  record["heroAreaList"] =
      ordered_json::array({ordered_json{{"areaID", 0}, {"heroType", 0}, {"heroAreaLevel", 1}}});
  record["areaLevel"] = 0;
  ordered_json holder = {{"gameData", record}};
  save.Write("holder", holder);
  EXPECT_FALSE(fs::exists(save.FilePath())) << "Write stays in memory until Commit";
  ASSERT_TRUE(save.Commit());
  EXPECT_TRUE(save.FileExists());

  SaveStore again(folder, "game");
  // No explicit Load() was made: reading from a new store must find the committed file by itself.
  std::optional<ordered_json> read = again.Read("holder");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->dump(), holder.dump()) << "same properties in the same order";
  std::vector<std::string> keys;
  for (auto it = (*read)["gameData"].begin(); it != (*read)["gameData"].end(); ++it)
    keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"gameLevel", "currGameOffTime", "gameMoney",
                                            "isMusicOn", "heroAreaList", "areaLevel"}));
}

TEST_F(SaveStoreTest, KeysAreReplacedWholeAndOthersKept) {
  SaveStore save(folder, "game");
  // A braced list of name and value pairs becomes a JSON object in nlohmann::json, so this stores
  // {"x": 1}.
  save.Write("b", {{"x", 1}});
  save.Write("a", {{"y", 2}});
  ASSERT_TRUE(save.Commit());

  SaveStore later(folder, "game");
  later.Write("b", {{"z", 3}});
  ASSERT_TRUE(later.Commit());
  SaveStore again(folder, "game");
  // {"x": 1} is gone: a write replaces the value under its key and does not merge properties. "a",
  // which `later` never touched, is carried over from the file.
  EXPECT_EQ(again.Read("b")->dump(), R"({"z":3})");
  EXPECT_EQ(again.Read("a")->dump(), R"({"y":2})");
  // Both searches give the same position only if "b" is the first key in the file, the place it
  // had before it was replaced.
  EXPECT_EQ(ReadFile(again.FilePath())->find("\"b\""), ReadFile(again.FilePath())->find('"'))
      << "a replaced key keeps its place";

  // Uncommitted writes are not on disk, and Load drops them.
  again.Write("a", {{"lost", true}});
  // A separate store reads the disk and still sees the committed value, while `again` holds the
  // uncommitted one until Load() reads the file anew.
  EXPECT_EQ(SaveStore(folder, "game").Read("a")->dump(), R"({"y":2})");
  again.Load();
  EXPECT_EQ(again.Read("a")->dump(), R"({"y":2})");
}

TEST_F(SaveStoreTest, UnknownPropertiesAreThereToSkip) {
  fs::create_directories(folder);
  WriteRaw(folder / "game.json",
           R"({"other": [1, 2], "holder": {"extra": {"deep": 1}, "gameData": {"gameLevel": 7,
               "futureField": "x", "heroAreaList": [{"areaID": 2, "bonus": 9}]}}})");
  LogCapture log;
  SaveStore save(folder, "game");
  std::optional<ordered_json> holder = save.Read("holder");
  ASSERT_TRUE(holder);
  EXPECT_TRUE(log.errors.empty()) << log.errors;
  // A reader picks the names it knows and skips the rest.
  const ordered_json& data = (*holder)["gameData"];
  EXPECT_EQ(data.value("gameLevel", 0), 7);
  EXPECT_EQ(data.value("gameMoney", 0), 0);
  EXPECT_EQ(data["heroAreaList"][0].value("areaID", -1), 2);
  // Keys the game never wrote are kept by a commit, not the store's to drop.
  save.Write("holder", {{"gameData", {{"gameLevel", 8}}}});
  ASSERT_TRUE(save.Commit());
  auto file = ordered_json::parse(ReadFile(save.FilePath()).value());
  EXPECT_EQ(file["other"], ordered_json::array({1, 2}));
  EXPECT_EQ(file["holder"].dump(), R"({"gameData":{"gameLevel":8}})");
}

TEST_F(SaveStoreTest, ValueThatIsNotAnObjectReadsAsMissing) {
  SaveStore save(folder, "game");
  save.Write("list", ordered_json::array({1, 2}));
  save.Write("number", 5);
  LogCapture log;
  // Read hands out objects only. An array or a number under the key gives no value, and the log
  // names the key.
  EXPECT_FALSE(save.Read("list"));
  EXPECT_FALSE(save.Read("number"));
  EXPECT_FALSE(save.Read("absent"));
  EXPECT_NE(log.errors.find("list"), std::string::npos);
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const char* text : kDamagedTexts) {
    SCOPED_TRACE(text);
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteRaw(folder / "game.json", text);

    LogCapture log;
    SaveStore save(folder, "game");
    // The damaged file no longer counts: the game starts a new record.
    EXPECT_FALSE(save.FileExists());
    EXPECT_FALSE(save.Read("holder"));
    EXPECT_FALSE(log.errors.empty());
    std::vector<std::string> moved = MovedAside(folder);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].rfind("game.json.damaged-", 0), 0u);
    EXPECT_EQ(ReadFile(folder / moved[0]), text);

    save.Write("holder", {{"gameData", {{"gameLevel", 1}}}});
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(SaveStore(folder, "game").Read("holder")->dump(), R"({"gameData":{"gameLevel":1}})");
    EXPECT_EQ(MovedAside(folder).size(), 1u);
  }
}

TEST_F(SaveStoreTest, FailedCommitKeepsTheOldFileAndSkipsOnWrite) {
  SaveStore save(folder, "game");
  int writes = 0;
  save.onWrite = [&] { ++writes; };
  save.Write("k", {{"v", 1}});
  ASSERT_TRUE(save.Commit());
  // onWrite runs once per successful commit, not per Write, and must stay silent after the failure
  // below, when nothing new is on disk.
  EXPECT_EQ(writes, 1);

  save.Write("k", {{"v", 2}});
  {
    testfs::FailingFileLayer failing({"game.json.tmp-"});
    testfs::ScopedFileLayer scoped(failing);
    LogCapture log;
    EXPECT_FALSE(save.Commit());
    EXPECT_FALSE(log.errors.empty());
  }
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(SaveStore(folder, "game").Read("k")->dump(), R"({"v":1})");
}

// [SECTION] Killed writer

// A child writes both stores in a fixed sequence and reports each finished write over a
// pipe; the parent kills it with SIGKILL at a random point. Whatever the moment, each
// file must load, must hold exactly one whole write, and that write must be the last one
// reported or the one after it (finished but not yet reported).

constexpr int kPrefKeys = 4;
// One write for "pad" and one for each of the keys k0 to k3, so 5.
constexpr int kPrefWritesPerRound = kPrefKeys + 1;

// Built from n alone, so the reader can rebuild the exact text and compare. Length and letter both
// change from one n to the next, so a mix of two writes cannot pass: Pad(3) is "3:" and 7500 times
// 'd', Pad(4) is "4:" and 8000 times 'e'. The longest has 12000 letters and must stay within
// PrefStore::kMaxValueLength, or SetString would refuse it.
std::string Pad(int n) {
  return std::to_string(n) + ":" +
         std::string(6000 + n % 13 * 500, static_cast<char>('a' + n % 26));
}

// Pref write w (from 1): in round n = (w - 1) / 5 + 1 the first write sets "pad" to Pad(n),
// the next four set "k0".."k3" to n. Returns the number of the last write the file holds,
// or -1 when the file is not in any such state.
int PrefWriteInFile(const PrefStore& prefs) {
  std::string pad = prefs.GetString("pad", "");
  // atoi stops at the colon, which gives back the n that Pad put in front. The full comparison on
  // the next line then proves that the rest belongs to the same n.
  int n = pad.empty() ? 0 : std::atoi(pad.c_str());
  if (n > 0 && pad != Pad(n)) return -1;
  int done = 0;
  for (int i = 0; i < kPrefKeys; ++i) {
    int k = prefs.GetInt("k" + std::to_string(i), 0);
    // Keys are written in order, so those holding n must form an unbroken run from k0; the others
    // must still hold n - 1, or 0 for a missing key in round 1. A key at n after one at n - 1
    // gives -1.
    if (k == n && n > 0 && done == i) {
      ++done;
    } else if (k != std::max(n - 1, 0)) {
      return -1;
    }
  }
  if (n == 0) return 0;
  // Example: pad is Pad(2), k0 and k1 are 2, k2 and k3 are 1. Then done is 2 and the result is 1 *
  // 5 + 1 + 2 = 8, the write that set k1 in round 2.
  return (n - 1) * kPrefWritesPerRound + 1 + done;
}

// Save commit w: "a" = {n: w, pad: Pad(w)}, "b" = {n: w}, "c" = [w, w].
int SaveWriteInFile(const SaveStore& save) {
  std::optional<ordered_json> a = save.Read("a"), b = save.Read("b"), c = save.Read("c");
  // Nothing committed yet. From the first commit on the three keys appear together, so a missing
  // one means a file that no commit produced.
  if (!a && !b) return 0;
  if (!a || !b) return -1;
  int n = a->value("n", -1);
  // The two defaults differ, so an "n" missing from both objects does not pass as a match.
  if (a->value("pad", "") != Pad(n) || b->value("n", -2) != n) return -1;
  // The pair is wrapped in an object under "list", because Read gives no value for a bare array.
  if (!c || *c != ordered_json{{"list", {n, n}}}) return -1;
  return n;
}

// Sent as raw bytes between processes of the same program. At 8 bytes it is far below PIPE_BUF, so
// POSIX makes each pipe write atomic and the parent does not see half a report.
struct Report {
  int32_t store;  // 0 preferences, 1 save
  int32_t write;
};

// Runs in the forked child until it is killed. It leaves through _exit, so the parent's copied
// stdio buffers and exit handlers do not run twice. The status tells the parent what went wrong: 3
// for files in an impossible state, 4 for a failed store write, 5 for a failed report.
[[noreturn]] void RunWriter(const fs::path& folder, int out) {
  PrefStore prefs(folder);
  SaveStore save(folder, "save");
  // Counting goes on from what the previous round's files hold, so write numbers keep rising over
  // all rounds.
  int prefWrite = PrefWriteInFile(prefs);
  int saveWrite = SaveWriteInFile(save);
  if (prefWrite < 0 || saveWrite < 0) _exit(3);
  for (int i = 0; i < 1000000; ++i) {
    int w = ++prefWrite;
    // For write 8, n is 7 / 5 + 1 = 2 and step is 2, so "k1" is set to 2.
    int n = (w - 1) / kPrefWritesPerRound + 1;
    int step = (w - 1) % kPrefWritesPerRound;
    bool ok = step == 0 ? prefs.SetString("pad", Pad(n))
                        : prefs.SetInt("k" + std::to_string(step - 1), n);
    if (!ok) _exit(4);
    Report r{0, w};
    // The report must follow the finished write. Sent earlier, it could announce a write that the
    // kill prevented. With one write at a time, at most one finished write is unreported at any
    // moment.
    if (write(out, &r, sizeof r) != sizeof r) _exit(5);

    int s = ++saveWrite;
    save.Write("a", {{"n", s}, {"pad", Pad(s)}});
    save.Write("b", {{"n", s}});
    save.Write("c", {{"list", {s, s}}});
    if (!save.Commit()) _exit(4);
    r = Report{1, s};
    if (write(out, &r, sizeof r) != sizeof r) _exit(5);
  }
  _exit(0);
}

// Removes a temporary folder also when an assertion ends the test early.
struct FolderGuard {
  fs::path path;
  ~FolderGuard() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(StoreKill, KilledWriterLeavesWholeFiles) {
  FolderGuard root{MakeTempFolder()};
  fs::path folder = root.path / "data";
  // A fixed seed repeats the same choices in each run, though the exact moment of a kill still
  // depends on the machine's timing.
  Random random(20240607);
  int lastPref = 0, lastSave = 0;
  int caughtBetween = 0;  // kills that landed after a write finished but before its report

  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(folder, fds[1]);
    }
    // The child must hold the only write end. Otherwise read() would not report the end of the
    // pipe after the child dies, and the loop that drains the remaining reports would block
    // forever.
    close(fds[1]);

    int wanted = random.Range(1, 8);
    int got = 0;
    Report r{};
    // Ends early if the child exits by itself, because read() then returns 0; the check of `got`
    // below reports that.
    while (got < wanted && read(fds[0], &r, sizeof r) == sizeof r) {
      ++got;
      (r.store == 0 ? lastPref : lastSave) = r.write;
    }
    // A random moment inside the next write or two.
    volatile uint32_t spin = 0;
    // `spin` is volatile so that the compiler cannot remove the loop. Its random length moves the
    // kill to different points within a write.
    for (int i = random.Range(0, 3000000); i > 0; --i) spin = spin + 1;
    kill(child, SIGKILL);
    int status = 0;
    // Waiting comes before the files are opened: once the child is reaped, nothing can change
    // them, and any report it managed to send is already in the pipe to be drained.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, wanted) << "the writer stopped by itself, status " << status;
    while (read(fds[0], &r, sizeof r) == sizeof r) (r.store == 0 ? lastPref : lastSave) = r.write;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    LogCapture log;
    PrefStore prefs(folder);
    prefs.Load();
    SaveStore save(folder, "save");
    int prefInFile = PrefWriteInFile(prefs);
    int saveInFile = SaveWriteInFile(save);
    ASSERT_TRUE(log.errors.empty()) << log.errors;
    // Each file was readable as it stood. Moving a damaged one aside and starting empty would hide
    // exactly the failure this test looks for.
    ASSERT_TRUE(MovedAside(folder).empty());
    // Below the last report, a finished write was lost; more than one above it, the count of
    // writes is broken. Either bound failing means the stores and the reports disagree.
    ASSERT_GE(prefInFile, lastPref) << "a reported write must be in the file";
    ASSERT_LE(prefInFile, lastPref + 1);
    ASSERT_GE(saveInFile, lastSave);
    ASSERT_LE(saveInFile, lastSave + 1);
    caughtBetween += (prefInFile > lastPref) + (saveInFile > lastSave);
    // The next child continues from the files, not from the reports, so an unreported write has to
    // be counted here as well.
    lastPref = prefInFile;
    lastSave = saveInFile;
  }
  // Each round waits for at least one report, and a child's first report is a preference write, so
  // 60 rounds give at least 60.
  EXPECT_GE(lastPref, 60);
  // Recorded, not asserted: how many kills hit that gap is a matter of timing.
  RecordProperty("killsAfterUnreportedWrite", caughtBetween);
}

TEST_F(SaveStoreTest, FilesOverTheCapAreNeitherReadNorWritten) {
  fs::create_directories(folder);
  const fs::path file = folder / "game.json";
  const std::string huge =
      "{\"k\": {\"pad\": \"" + std::string(SaveStore::kMaxFileBytes, 'x') + "\"}}";
  WriteRaw(file, huge);
  {
    LogCapture log;
    SaveStore save(folder, "game");
    // A file over the cap is treated like a damaged one: moved aside, so it no longer counts as a
    // saved game.
    EXPECT_FALSE(save.FileExists());
    EXPECT_TRUE(log.Contains("larger than")) << log.errors;
    ASSERT_EQ(MovedAside(folder).size(), 1u);
  }

  // A commit that would make such a file is refused: the next start could not read it.
  SaveStore save(folder, "game");
  save.Write("k", {{"v", 1}});
  ASSERT_TRUE(save.Commit());
  save.Write("k", {{"pad", std::string(SaveStore::kMaxFileBytes, 'x')}});
  LogCapture log;
  EXPECT_FALSE(save.Commit());
  EXPECT_FALSE(log.errors.empty());
  // The refusal comes before the file is replaced, so the earlier commit is still there in full.
  EXPECT_EQ(SaveStore(folder, "game").Read("k")->dump(), R"({"v":1})");
}

}  // namespace
}  // namespace zd
