// The headless runner: in process, and the real binary run twice for byte-equal dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime/headless_loop.h"
#include "content/scene_tuning.h"
#include "platform/engine.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  // mkdtemp fills in the six X's in place, so the pattern has to be a writable string and path_ is
  // taken from it only afterwards. ASSERT macros cannot be used in a constructor, hence
  // ADD_FAILURE, which marks the test failed and goes on.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zd-headless-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing, which in a destructor would end
  // the whole test program.
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would remove the folder when it is destroyed, while the original still uses it; helpers
  // take the folder by reference instead.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Reads the bytes unchanged, which the byte-for-byte dump comparison relies on. A file that cannot
// be opened gives an empty string and no error, so a caller that compares two files has to check
// for empty first.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before a
// binary is started on it. An existing file is replaced; the folder must already exist, as a
// stream does not create it.
void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// [SECTION] in process

class Counter : public Behaviour {
 public:
  // Compared with the frames a run reports: one update for each frame, and exactly one quit
  // however the run ends.
  int updates = 0, quits = 0;
  void Update() override { ++updates; }
  void OnApplicationQuit() override { ++quits; }
  // Puts the count into the object's JSON, where DumpHoldsTheScene reads it back.
  void Describe(nlohmann::ordered_json& out) const override { out["updates"] = updates; }
};

// gtest builds a new fixture for every test, so each one starts with its own engine and a scene
// whose one object from here is "counter".
class InProcess : public ::testing::Test {
 protected:
  void SetUp() override { counter = engine.scene.CreateObject("counter")->AddComponent<Counter>(); }
  // The name "run.txt" given here is the one that script errors print. A parse failure does not
  // stop the test: it is recorded and the empty optional is returned.
  std::optional<Script> Parse(const std::string& text) {
    ScriptError error;
    std::optional<Script> s = ParseScript(text, "run.txt", error);
    EXPECT_TRUE(s.has_value()) << error.Message();
    return s;
  }
  Engine engine;
  Counter* counter = nullptr;
  std::ostringstream out, err;
};

TEST_F(InProcess, FramesBoundTheRunAndQuitRunsOnce) {
  AppOptions o;
  o.frames = 5;
  HeadlessResult r = RunHeadless(engine, o, std::nullopt, out, err);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.frames, 5);
  EXPECT_EQ(counter->updates, 5);
  EXPECT_EQ(counter->quits, 1);
  EXPECT_TRUE(engine.quitDone());
  EXPECT_EQ(err.str(), "");
}

// One second at sixty frames a second is 60 frames.
TEST_F(InProcess, WithoutFramesOrScriptOneSecondRuns) {
  HeadlessResult r = RunHeadless(engine, AppOptions{}, std::nullopt, out, err);
  EXPECT_EQ(r.frames, 60);
}

TEST_F(InProcess, ScriptEndsTheRunUnlessFramesAreGiven) {
  // The wait is 0.1 * 60 = 6 frames and the tap takes 2, one for the touch beginning and one for
  // it ending.
  HeadlessResult r = RunHeadless(engine, AppOptions{}, Parse("wait 0.1\ntap 10 10\n"), out, err);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.frames, 6 + 2);
}

// The script is over after 6 frames, yet the run goes on to 20: a given frame count sets the
// length, not the script.
TEST_F(InProcess, FramesOutlastAShorterScript) {
  AppOptions o;
  o.frames = 20;
  HeadlessResult r = RunHeadless(engine, o, Parse("wait 0.1\n"), out, err);
  EXPECT_EQ(r.frames, 20);
}

TEST_F(InProcess, GameAskingToQuitEndsTheRun) {
  struct Quitter : Behaviour {
    void Update() override {
      // Asked for in the update that sees frameCount 3; the run then reports 4 frames, far short
      // of the 100 allowed.
      if (Engine::Get().time.frameCount == 3) Engine::Get().RequestQuit();
    }
  };
  engine.scene.CreateObject("quitter")->AddComponent<Quitter>();
  AppOptions o;
  o.frames = 100;
  HeadlessResult r = RunHeadless(engine, o, std::nullopt, out, err);
  EXPECT_EQ(r.frames, 4);
  EXPECT_EQ(counter->quits, 1);
}

TEST_F(InProcess, ScriptErrorExitsWithOneAndNamesTheLine) {
  // The wait takes 0.05 * 60 = 3 frames and the print takes none, so the run stops with 3 frames
  // counted. The script parses without error, since an object's name is looked up only when the
  // command is played.
  HeadlessResult r =
      RunHeadless(engine, AppOptions{}, Parse("wait 0.05\nprint nobody\n"), out, err);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(err.str(), "run.txt:2: no object \"nobody\"\n");
  EXPECT_EQ(counter->quits, 1);  // still leaves through the quit path
}

TEST_F(InProcess, DumpHoldsTheScene) {
  TempFolder dir;
  AppOptions o;
  o.frames = 2;
  o.dump = (dir / "dump.json").string();
  // Created under the counter's transform, so the dump has to nest it in "children" and the top
  // level must still hold a single object.
  engine.scene.CreateObject("child", &counter->transform())->transform.localPosition = {1, 2, 3};
  ASSERT_EQ(RunHeadless(engine, o, std::nullopt, out, err).exitCode, 0);
  nlohmann::json dump = nlohmann::json::parse(ReadAll(dir / "dump.json"));
  EXPECT_EQ(dump["frame"], 2);
  ASSERT_EQ(dump["objects"].size(), 1u);
  EXPECT_EQ(dump["objects"][0]["name"], "counter");
  EXPECT_EQ(dump["objects"][0]["components"][0]["type"], "Counter");
  EXPECT_EQ(dump["objects"][0]["components"][0]["updates"], 2);
  EXPECT_EQ(dump["objects"][0]["children"][0]["position"], nlohmann::json::parse("[1.0,2.0,3.0]"));
}

TEST_F(InProcess, UnwritableDumpFails) {
  TempFolder dir;
  AppOptions o;
  o.frames = 1;
  // The parent folder is never created, so the dump file cannot be opened. The run itself
  // succeeds; the failed dump alone turns the exit code to 1.
  o.dump = (dir / "no-such-folder" / "dump.json").string();
  HeadlessResult r = RunHeadless(engine, o, std::nullopt, out, err);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(err.str().find("no-such-folder"), std::string::npos);
}

// [SECTION] the binary

struct RunResult {
  // Stays -1 when no exit status could be had; a real one lies between 0 and 255, so the two
  // cannot be confused.
  int exitCode = -1;
  std::string out, err;
};

// Runs the binary through the shell and waits for it, so both output files are complete when they
// are read. The arguments go into the command as they stand, which is why callers wrap paths in
// Quoted. A second run in the same folder overwrites the two output files; their text is kept in
// the result.
RunResult RunBinary(const TempFolder& dir, const std::string& args) {
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  std::string cmd = std::string("'") + ZANDROVE_BINARY + "' " + args + " >'" + out.string() +
                    "' 2>'" + err.string() + "'";
  int status = std::system(cmd.c_str());
  RunResult r;
  // system returns a wait status, not an exit code; WEXITSTATUS has a meaning only if WIFEXITED
  // holds.
  if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

// Keeps the shell from splitting a path at spaces. The path itself must not hold a single quote,
// which would end the quoting early.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(Binary, SameSeedAndScriptGiveByteEqualDumps) {
  TempFolder dir;
  // Takes 30 frames for the wait, 2 for the tap, 32 for the drag and 2 for the key, 66 in all;
  // --frames 400 carries the run on well past it.
  Write(dir / "run.txt",
        "# a short session\n"
        "wait 0.5\n"
        "tap 540 960\n"
        "drag 100 1700 900 300 0.5\n"
        "key space\n");
  // Each run gets a data folder named after its dump, so the second cannot pick up what the first
  // one saved. Clock, script and frame count are fixed, which leaves nothing but the seed and the
  // paths to vary.
  auto run = [&](const std::string& dump, int seed) {
    fs::create_directories(dir / ("data-" + dump));
    return RunBinary(dir, "--headless --seed " + std::to_string(seed) +
                              " --clock '2024-05-06 07:08:09' --frames 400 --script " +
                              Quoted(dir / "run.txt") + " --data-dir " +
                              Quoted(dir / ("data-" + dump)) + " --dump " + Quoted(dir / dump));
  };
  RunResult a = run("a.json", 7);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  RunResult b = run("b.json", 7);
  ASSERT_EQ(b.exitCode, 0) << b.err;
  std::string first = ReadAll(dir / "a.json"), second = ReadAll(dir / "b.json");
  // Without this check two missing dumps would both read as empty strings and pass as equal.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  nlohmann::json dump = nlohmann::json::parse(first);
  EXPECT_EQ(dump["frame"], 400);
  EXPECT_FALSE(dump["objects"].empty());

  // The seed reaches the game: another one gives another state. The field's scenery does
  // not draw from it, so a fight (its spawns, its length) shows it.
  auto fight = [&](const std::string& data, int seed) {
    return RunBinary(dir, "--fight --seed " + std::to_string(seed) +
                              " --clock '2024-05-06 07:08:09' --data-dir " + Quoted(dir / data));
  };
  // Separate data folders again, so neither fight starts from the other's saved record.
  RunResult c = fight("c", 7), d = fight("d", 8);
  ASSERT_EQ(c.exitCode, 0) << c.err;
  ASSERT_EQ(d.exitCode, 0) << d.err;
  EXPECT_NE(c.out, d.out) << "the same fight under seeds 7 and 8";
}

// A bad command line has its own exit code, 2, apart from the 1 of a script that fails; the usage
// text goes to stderr with the reason.
TEST(Binary, UnknownFlagExitsWithTwo) {
  TempFolder dir;
  RunResult r = RunBinary(dir, "--headless --warp 9");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown option \"--warp\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage:"), std::string::npos);
}

// Help that was asked for is a success, so its text is expected on stdout, unlike the usage text
// after a bad flag.
TEST(Binary, HelpExitsWithZero) {
  TempFolder dir;
  RunResult r = RunBinary(dir, "--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST(Binary, ScriptErrorsExitWithOneNamingFileAndLine) {
  TempFolder dir;
  struct Case {
    const char* name;
    const char* text;
    std::string expected;  // after the path
  };
  const Case cases[] = {
      {"parse", "wait 0.1\n\nfly away\n", ":3: unknown command \"fly\""},
      {"run", "wait 0.1\nprint nobody\n", ":2: no object \"nobody\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path script = dir / (std::string(c.name) + ".txt");
    Write(script, c.text);
    RunResult r = RunBinary(dir, "--headless --clock '2024-05-06 07:08:09' --data-dir " +
                                     Quoted(dir / "data") + " --script " + Quoted(script));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(script.string() + c.expected), std::string::npos) << r.err;
  }
  // A script that cannot be opened ends the same way as a faulty one, with the path in the
  // message.
  RunResult missing = RunBinary(dir, "--headless --script " + Quoted(dir / "absent.txt"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("absent.txt"), std::string::npos) << missing.err;
}

TEST(Binary, PrintWritesOneJsonLine) {
  TempFolder dir;
  // After the splash's 6 s the game scene is up.
  Write(dir / "print.txt", "wait 6.5\nprint idleHeroGameManager\n");
  RunResult r = RunBinary(dir, "--headless --clock '2024-05-06 07:08:09' --data-dir " +
                                   Quoted(dir / "data") + " --script " + Quoted(dir / "print.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Fatal, because back() on an empty string is undefined and the parse below expects a single
  // document.
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  ASSERT_EQ(r.out.back(), '\n');
  nlohmann::json line = nlohmann::json::parse(r.out);
  EXPECT_EQ(line["name"], "idleHeroGameManager");
  EXPECT_EQ(line["position"].size(), 3u);
  // Print describes the one object alone; only the dump goes down into the children.
  EXPECT_FALSE(line.contains("children"));
}

// A fight of level 1 from a fresh data folder is won by the starting hero with the gun on
// auto fire; with every hero taken out of the record the bosses of level 10 (too strong for
// the gun alone) reach the barrier.
TEST(Binary, FightPlaysOneLevelAndPrintsItsResult) {
  TempFolder dir;
  const fs::path data = dir / "data";
  RunResult won =
      RunBinary(dir, "--fight --clock '2024-05-06 07:08:09' --data-dir " + Quoted(data));
  ASSERT_EQ(won.exitCode, 0) << won.err;
  nlohmann::json line = nlohmann::json::parse(won.out);
  EXPECT_EQ(line["level"], 1);
  EXPECT_EQ(line["won"], true);
  EXPECT_GT(line["fight_seconds"].get<double>(), 1.0);
  // 150 coins of a new game plus the level's reward. For level 1 that is the base amount, and a
  // win pays it in full.
  EXPECT_EQ(line["coins"].get<int64_t>(),
            150 + content::SceneTuning::FromJson(content::LoadTuningJson("")).economy.baseCoinNum);

  // The quit path saved the record; empty its board and fight again.
  const fs::path save = data / "idleheroKorvathMergeZandroveGameDataFile202011.json";
  nlohmann::json file = nlohmann::json::parse(ReadAll(save));
  nlohmann::json& record = file["idleheroKorvathMergeZandroveGameData2020"]["gameData"];
  // Also guards the key names: operator[] on a missing key of a non-const document inserts null,
  // whose size is 0, so a wrong path stops here and not in a puzzling second fight.
  ASSERT_EQ(record["heroAreaList"].size(), 1u);
  record["heroAreaList"] = nlohmann::json::array();
  record["gameLevel"] = 10;
  Write(save, file.dump());
  RunResult lost =
      RunBinary(dir, "--fight --clock '2024-05-06 07:08:09' --data-dir " + Quoted(data));
  // Losing is a valid result, not an error, so the exit code is still 0.
  ASSERT_EQ(lost.exitCode, 0) << lost.err;
  line = nlohmann::json::parse(lost.out);
  EXPECT_EQ(line["level"], 10);
  EXPECT_EQ(line["won"], false);
}

// Five --fight runs in a row over one data folder, each through its result panel: every
// line's coins are the last ones plus the level's reward as the ledger gives it (all of it
// for a win, half for a loss), the save file holds them, a win advances the level for the
// next run, and each result is logged as its level's event.
TEST(Binary, FiveFightsInARowCreditEachResultAndGoOnToTheNextLevel) {
  TempFolder dir;
  const fs::path data = dir / "data";
  // Created by the test because the configuration file has to be in place before the first run.
  fs::create_directories(data);
  Write(data / "remote_config.json", "{}");  // the level events need a fetched configuration
  const fs::path save = data / "idleheroKorvathMergeZandroveGameDataFile202011.json";
  const int64_t base =
      content::SceneTuning::FromJson(content::LoadTuningJson("")).economy.baseCoinNum;
  int64_t coins = 150;  // a new game's
  int32_t level = 1;
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    RunResult r =
        RunBinary(dir, "--fight --clock '2024-05-06 07:08:09' --data-dir " + Quoted(data));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json line = nlohmann::json::parse(r.out);
    ASSERT_EQ(line["level"], level);
    const bool won = line["won"].get<bool>();
    // Level 1 pays the base amount, level 2 pays 20 more, level 3 pays 40 more.
    const int64_t reward = base + 20 * level - 20;
    // The half is an integer division, so an odd reward is rounded down: 45 would pay 22.
    coins += won ? reward : reward / 2;
    EXPECT_EQ(line["coins"].get<int64_t>(), coins);
    nlohmann::json file = nlohmann::json::parse(ReadAll(save));
    const nlohmann::json& record = file["idleheroKorvathMergeZandroveGameData2020"]["gameData"];
    EXPECT_EQ(record["gameMoney"].get<int64_t>(), coins);
    // A win names the level reached and a loss the level played: winning level 1 gives
    // "level_win_2", losing it "level_lose_1". The quotes are part of the search, so level 1 does
    // not match level 10.
    const std::string event = won ? "\"level_win_" + std::to_string(level + 1) + "\""
                                  : "\"level_lose_" + std::to_string(level) + "\"";
    EXPECT_NE(ReadAll(data / "analytics.jsonl").find(event), std::string::npos) << event;
    // Has to come before the comparison below, since after a win the saved record already holds
    // the next level.
    if (won) ++level;
    EXPECT_EQ(record["gameLevel"].get<int32_t>(), level);
  }
}

// A played level shows in the analytics file only once a remote configuration was fetched;
// the login event is logged either way.
TEST(Binary, LevelEventsNeedAFetchedRemoteConfiguration) {
  struct Case {
    const char* name;
    bool configFile;
    bool levelEvent;
  };
  for (const Case& c :
       {Case{"with a configuration", true, true}, Case{"without one", false, false}}) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so the second case finds neither the configuration nor the events of
    // the first.
    TempFolder dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    if (c.configFile) Write(data / "remote_config.json", "{}");
    RunResult r =
        RunBinary(dir, "--fight --clock '2024-05-06 07:08:09' --data-dir " + Quoted(data));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string events = ReadAll(data / "analytics.jsonl");
    EXPECT_NE(events.find("\"login\""), std::string::npos) << events;
    // Compares presence with the expected value, so an event logged without a configuration fails
    // just as a missing one does.
    EXPECT_EQ(events.find("\"level_start_1\"") != std::string::npos, c.levelEvent) << events;
  }
}

// The back key quits at once from the game scene too, through the quit path that saves.
TEST(Binary, EscapeInTheGameQuitsAndSaves) {
  TempFolder dir;
  const fs::path data = dir / "data";
  // Seven seconds get past the splash. Had the escape not ended the run, the print after the
  // second wait would have left a line on stdout.
  Write(dir / "back.txt", "wait 7\nkey escape\nwait 5\nprint idleHeroGameManager\n");
  RunResult r = RunBinary(dir, "--headless --clock '2024-05-06 07:08:09' --data-dir " +
                                   Quoted(data) + " --script " + Quoted(dir / "back.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");  // quit before the script went on
  EXPECT_TRUE(fs::exists(data / "idleheroKorvathMergeZandroveGameDataFile202011.json"));
}

}  // namespace
}  // namespace zd
