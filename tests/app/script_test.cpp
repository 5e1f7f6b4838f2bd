// Touch scripts and the command line of headless runs: parsing, errors, and playing a script.
#include "app/runtime/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime/app_options.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace zd {
namespace {

namespace fs = std::filesystem;
using Op = ScriptCommand::Op;

// [SECTION] parsing

struct BadScript {
  const char* name;
  const char* text;
  // Counted from 1, with blank and comment lines included, as an editor shows it.
  int line;
  // The bare reason; the test puts the file and line in front to check the whole message.
  const char* reason;
};

// Failure messages name the case.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

// Empty, as the suite needs no setup; it only ties the tests to the BadScript parameter.
class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

// The fields are checked apart from the joined message, so a wrong line number shows up as such
// and not only as a differing text.
TEST_P(ScriptErrors, NameTheLineAndTheFault) {
  const BadScript& c = GetParam();
  ScriptError error;
  std::optional<Script> s = ParseScript(c.text, "run.txt", error);
  ASSERT_FALSE(s.has_value());
  EXPECT_EQ(error.file, "run.txt");
  EXPECT_EQ(error.line, c.line);
  EXPECT_EQ(error.reason, c.reason);
  EXPECT_EQ(error.Message(), "run.txt:" + std::to_string(c.line) + ": " + c.reason);
}

// The line numbers take in skipped lines: in TooFewArguments the tap is the third line, after a
// comment and a blank one. "inf" and "nan" are refused although common number parsers accept them,
// and 1e40 is a valid double but lies above the largest float, about 3.4e38. Names are made of
// letters only, because gtest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptErrors,
    ::testing::Values(
        BadScript{"UnknownCommand", "wait 1\njump 3 4\n", 2, "unknown command \"jump\""},
        BadScript{"TooFewArguments", "# header\n\n  tap 1\n", 3, "tap takes 2 arguments, got 1"},
        BadScript{"TooManyArguments", "tap 1 2 3", 1, "tap takes 2 arguments, got 3"},
        BadScript{"ArgumentForRelease", "press 1 1\nrelease now", 2,
                  "release takes 0 arguments, got 1"},
        BadScript{"MissingObject", "print", 1, "print takes 1 argument, got 0"},
        BadScript{"NotANumber", "wait abc", 1, "\"abc\" is not a number"},
        BadScript{"NumberWithJunk", "move 10px 20", 1, "\"10px\" is not a number"},
        BadScript{"NotFinite", "wait inf", 1, "\"inf\" is not a number"},
        BadScript{"NotANumberAtAll", "wait nan", 1, "\"nan\" is not a number"},
        // Found by the fuzzer: a double that overflows the float a position is kept in.
        BadScript{"TooLargeForAFloat", "click UI/BuyNear\ndrag 300 1400 700 1e40 0.5", 2,
                  "\"1e40\" is not a number"},
        BadScript{"NegativeWait", "wait 1\n\nwait -1", 3, "seconds must not be negative"},
        BadScript{"NegativeDrag", "drag 0 0 10 10 -0.5", 1, "seconds must not be negative"},
        BadScript{"NegativeDragObject", "drag-object a b -1", 1, "seconds must not be negative"},
        BadScript{"DragObjectSecondsNotANumber", "drag-object a b c", 1, "\"c\" is not a number"},
        BadScript{"FractionOfAFrame", "frames 1.5", 1, "frames takes a whole number of frames"},
        BadScript{"NegativeFrames", "frames -2", 1, "frames takes a whole number of frames"},
        BadScript{"TooManyFrames", "frames 1e12", 1, "frames takes at most 1000000000 frames"},
        BadScript{"TooLongAWait", "wait 1e30", 1, "seconds must be at most 1000000"},
        BadScript{"BadKey", "key enter", 1, "unknown key \"enter\" (space or escape)"},
        BadScript{"CommandInCapitals", "WAIT 1", 1, "unknown command \"WAIT\""}),
    [](const ::testing::TestParamInfo<BadScript>& i) { return std::string(i.param.name); });

TEST(Script, CommentsBlankLinesAndLineEndsAreSkipped) {
  const char* text =
      "# a comment line\n"
      "\n"
      "wait 0.5 # half a second\r\n"
      "   tap 10 20\n"
      "\t\n"
      "\tkey space\n"
      "drag-object a/b c 0.25\n"
      "drag 1 2 3 4 0\n"
      "frames 3\n"
      "print #nothing after the hash counts\n"
      "print thing";
  ScriptError error;
  std::optional<Script> s = ParseScript(text, "ok.txt", error);
  ASSERT_FALSE(s.has_value()) << "the print without an object is on line 10";
  EXPECT_EQ(error.line, 10);

  std::string fixed(text);
  // Swaps the 7 characters "print #" for "print x #". No line break is touched, so the line
  // numbers expected below still hold.
  fixed.replace(fixed.find("print #"), 7, "print x #");
  s = ParseScript(fixed, "ok.txt", error);
  ASSERT_TRUE(s.has_value()) << error.Message();
  // Eleven lines, less the comment, the empty line and the one holding just a tab, leave 8
  // commands. Fatal, because the loop below indexes the 8 expected entries by the same count.
  ASSERT_EQ(s->commands.size(), 8u);
  struct Want {
    Op op;
    int line;
    std::vector<float> numbers;
    std::vector<std::string> words;
  };
  // Numbers and words are kept in separate lists whatever their order in the text: drag-object has
  // its seconds in numbers and its two object names in words. The fractions used are exact in a
  // float, so they can be compared for equality.
  const Want want[] = {
      {Op::Wait, 3, {0.5f}, {}},          {Op::Tap, 4, {10, 20}, {}},
      {Op::Key, 6, {}, {"space"}},        {Op::DragObject, 7, {0.25f}, {"a/b", "c"}},
      {Op::Drag, 8, {1, 2, 3, 4, 0}, {}}, {Op::Frames, 9, {3}, {}},
      {Op::Print, 10, {}, {"x"}},         {Op::Print, 11, {}, {"thing"}},
  };
  for (size_t i = 0; i < s->commands.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s->commands[i].op, want[i].op);
    EXPECT_EQ(s->commands[i].line, want[i].line);
    EXPECT_EQ(s->commands[i].numbers, want[i].numbers);
    EXPECT_EQ(s->commands[i].words, want[i].words);
  }
  EXPECT_EQ(s->file, "ok.txt");
}

// An optional holding no commands is a valid script; only an empty optional means failure.
TEST(Script, EmptyScriptIsFine) {
  ScriptError error;
  std::optional<Script> s = ParseScript("# nothing\n\n", "empty.txt", error);
  ASSERT_TRUE(s.has_value());
  EXPECT_TRUE(s->commands.empty());
}

TEST(Script, LoadingReadsAFileAndNamesAMissingOne) {
  fs::path dir = fs::temp_directory_path() / "zd-script-XXXXXX";
  std::string pattern = dir.string();
  // Fatal, since the files below are written into this folder.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  { std::ofstream(dir / "s.txt") << "wait 1\nbogus\n"; }
  ScriptError error;
  // The error names the path as it was passed in, so it can be found from any working directory.
  EXPECT_FALSE(LoadScript((dir / "s.txt").string(), error).has_value());
  EXPECT_EQ(error.Message(), (dir / "s.txt").string() + ":2: unknown command \"bogus\"");
  EXPECT_FALSE(LoadScript((dir / "missing.txt").string(), error).has_value());
  EXPECT_EQ(error.file, (dir / "missing.txt").string());
  EXPECT_NE(error.reason.find("cannot open"), std::string::npos);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// [SECTION] options

TEST(Options, ReadEveryOption) {
  OptionsResult r = ParseOptions({"--headless", "--seed", "42", "--frames", "10", "--script",
                                  "s.txt", "--dump", "d.json", "--clock", "2024-01-02 03:04:05",
                                  "--data-dir", "data", "--tuning", "t.json"});
  ASSERT_EQ(r.error, "");
  const AppOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.seedSet);
  ASSERT_TRUE(o.frames.has_value());
  EXPECT_EQ(*o.frames, 10);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.dump, "d.json");
  EXPECT_EQ(o.clock, "2024-01-02 03:04:05");
  EXPECT_EQ(o.dataDir, "data");
  EXPECT_EQ(o.tuning, "t.json");

  // Defaults that runs depend on: the seed is 1 when none is given, and frames stays unset, which
  // is different from a count of 0.
  OptionsResult none = ParseOptions({});
  EXPECT_EQ(none.error, "");
  EXPECT_EQ(none.options.seed, 1u);
  EXPECT_FALSE(none.options.frames.has_value());
  EXPECT_TRUE(ParseOptions({"-h"}).options.help);
  EXPECT_NE(UsageText().find("--script FILE"), std::string::npos);
}

struct BadOptions {
  const char* name;
  std::vector<std::string> args;
  // The complete message, compared for equality, so a change of wording has to be made here too.
  const char* error;
};

// Failure messages name the case.
void PrintTo(const BadOptions& c, std::ostream* os) { *os << c.name; }

class OptionErrors : public ::testing::TestWithParam<BadOptions> {};

TEST_P(OptionErrors, GiveTheReason) {
  EXPECT_EQ(ParseOptions(GetParam().args).error, GetParam().error);
}

// The word after an option is taken as its value even when it begins with a dash, so "--seed -1"
// complains about the number and not about an unknown option. The value in HugeFrames has 20
// digits and is beyond what 64 bits hold; it must be refused, not wrapped or cut to the limit.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionErrors,
    ::testing::Values(
        BadOptions{"UnknownFlag", {"--headless", "--fast"}, "unknown option \"--fast\""},
        BadOptions{"StrayWord", {"frames"}, "unknown option \"frames\""},
        BadOptions{"SeedWithoutValue", {"--seed"}, "--seed needs a value"},
        BadOptions{
            "NegativeSeed", {"--seed", "-1"}, "--seed takes a whole number >= 0, not \"-1\""},
        BadOptions{"WordSeed", {"--seed", "abc"}, "--seed takes a whole number >= 0, not \"abc\""},
        BadOptions{"FractionalFrames",
                   {"--frames", "1.5"},
                   "--frames takes a whole number >= 0, not \"1.5\""},
        BadOptions{
            "NegativeFrames", {"--frames", "-3"}, "--frames takes a whole number >= 0, not \"-3\""},
        BadOptions{"EmptyFrames", {"--frames", ""}, "--frames takes a whole number >= 0, not \"\""},
        BadOptions{"HugeFrames",
                   {"--frames", "99999999999999999999"},
                   "--frames takes a whole number >= 0, not \"99999999999999999999\""},
        BadOptions{"BadMonth",
                   {"--clock", "2024-13-01 00:00:00"},
                   "--clock takes \"yyyy-MM-dd HH:mm:ss\", not \"2024-13-01 00:00:00\""},
        BadOptions{"NotADate",
                   {"--clock", "yesterday"},
                   "--clock takes \"yyyy-MM-dd HH:mm:ss\", not \"yesterday\""},
        BadOptions{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a folder"},
        BadOptions{"DumpWithoutValue", {"--dump"}, "--dump needs a value"}),
    [](const ::testing::TestParamInfo<BadOptions>& i) { return std::string(i.param.name); });

// [SECTION] playing

// Records what the game sees of the first touch every frame.
class TouchProbe : public Behaviour {
 public:
  // Position is in the engine's screen coordinates, measured from the bottom left, unlike the
  // points in a script.
  struct Seen {
    uint64_t frame;
    TouchPhase phase;
    Vec2 position;
  };
  // Grows only on frames with a touch, so waits and key presses leave no gap in it. The frame
  // number is kept to tell such gaps.
  std::vector<Seen> seen;
  // Latched: it stays true after the one frame in which the key went down, so a test can look at
  // it once the script is over.
  bool spaceDown = false;
  void Update() override {
    Input& in = Engine::Get().input;
    if (in.GetKeyDown(Key::Space)) spaceDown = true;
    if (in.touchCount() > 0)
      seen.push_back(
          {Engine::Get().time.frameCount, in.GetTouch(0).phase, in.GetTouch(0).position});
  }
};

// Shared setup for tests that play a script against a live engine, with a probe that watches the
// touches arrive.
class Playing : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = engine.scene.CreateObject("probe")->AddComponent<TouchProbe>();
    // Run before any script, so the probe is already updating when the first touch comes and no
    // phase is lost. This frame is not part of what Play returns.
    engine.Frame(1.0 / 60);  // started
  }
  // The resolvers are static and outlive a test. One that captured an object of this test's scene
  // would hold a dangling pointer in the next.
  void TearDown() override { ScriptRunner::ClearResolvers(); }
  // Plays the script as the headless loop does; returns the frames it took.
  int Play(const std::string& text) {
    ScriptError error;
    std::optional<Script> s = ParseScript(text, "play.txt", error);
    EXPECT_TRUE(s.has_value()) << error.Message();
    if (!s) return -1;
    // Replaces the runner of an earlier call, and with it that runner's error; the probe's list is
    // not cleared and keeps growing. The runner is left in place so that tests can look at
    // finished() and error().
    runner.emplace(std::move(*s), out);
    int frames = 0;
    // Step comes first, so the input it sets is seen by the frame that follows, and a Step that
    // returns false costs no frame. The limit of 1000 keeps a script that never ends from hanging
    // the test.
    while (runner->Step(engine) && frames < 1000) {
      engine.Frame(1.0 / 60);
      ++frames;
    }
    return frames;
  }
  // Drops frames and positions so that a whole gesture can be compared as one list.
  std::vector<TouchPhase> Phases() const {
    std::vector<TouchPhase> p;
    for (const auto& s : probe->seen) p.push_back(s.phase);
    return p;
  }

  Engine engine;
  TouchProbe* probe = nullptr;
  // Declared before the runner, which writes to it, so that it is destroyed after the runner.
  std::ostringstream out;
  // Optional because a runner can only be built once there is a parsed script; empty until the
  // first successful Play.
  std::optional<ScriptRunner> runner;
};

TEST_F(Playing, PressMoveReleaseGiveThePhasesOverFrames) {
  // One frame each for press, move and release, and two for the pause, in which the held touch
  // reports Stationary.
  EXPECT_EQ(Play("press 540 960\nmove 540 860\nframes 2\nrelease\n"), 5);
  using P = TouchPhase;
  EXPECT_EQ(Phases(), (std::vector<P>{P::Began, P::Moved, P::Stationary, P::Stationary, P::Ended}));
  // Script points have the origin at the top left; the engine's at the bottom left.
  EXPECT_EQ(probe->seen.front().position, (Vec2{540, 960}));
  // Flipped against the height of 1920: 1920 - 860 = 1060.
  EXPECT_EQ(probe->seen[1].position, (Vec2{540, 1060}));
  EXPECT_EQ(probe->seen.back().position, (Vec2{540, 1060}));
  EXPECT_TRUE(runner->finished());
  EXPECT_FALSE(runner->error().has_value());
}

TEST_F(Playing, TapDragAndKey) {
  // Two frames for the tap and two for the key. The drag lasts 0.05 * 60 = 3 frames of movement,
  // plus one for the press and one for the release.
  EXPECT_EQ(Play("tap 0 0\nkey space\ndrag 0 1920 0 1420 0.05\n"), 2 + 2 + 5);
  using P = TouchPhase;
  // Seven touches in nine frames, as the two of the key have none. Index 2 is therefore the start
  // of the drag.
  EXPECT_EQ(Phases(),
            (std::vector<P>{P::Began, P::Ended, P::Began, P::Moved, P::Moved, P::Moved, P::Ended}));
  EXPECT_EQ(probe->seen[0].position, (Vec2{0, 1920}));
  EXPECT_TRUE(probe->spaceDown);
  EXPECT_EQ(probe->seen[2].position, (Vec2{0, 0}));
  EXPECT_EQ(probe->seen.back().position, (Vec2{0, 500}));
}

TEST_F(Playing, WaitsCountFramesAtSixtyASecond) {
  // 30 frames for half a second, 3 counted ones, and none for a wait of zero.
  EXPECT_EQ(Play("wait 0.5\nframes 3\nwait 0\n"), 33);
  EXPECT_TRUE(probe->seen.empty());
}

TEST_F(Playing, PrintWritesOneJsonLineWithoutTakingAFrame) {
  GameObject* thing = engine.scene.CreateObject("thing");
  thing->tag = "Player";
  // All three values are exact in a float, so the printed decimals can be compared without a
  // tolerance.
  thing->transform.localPosition = {1.5f, -2, 0.25f};
  engine.scene.CreateObject("part", &thing->transform);
  // Both prints are carried out within the first Step, which then returns false, so no frame is
  // run.
  EXPECT_EQ(Play("print thing\nprint probe\n"), 0);
  std::string text = out.str();
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  std::string first = text.substr(0, text.find('\n'));
  nlohmann::json j = nlohmann::json::parse(first);
  EXPECT_EQ(j["name"], "thing");
  EXPECT_EQ(j["tag"], "Player");
  EXPECT_EQ(j["active"], true);
  EXPECT_EQ(j["position"], nlohmann::json::parse("[1.5, -2.0, 0.25]"));
  EXPECT_FALSE(j.contains("children"));
  // Skips the first line and its line break, leaving the second document alone for the parser.
  nlohmann::json second = nlohmann::json::parse(text.substr(first.size() + 1));
  EXPECT_EQ(second["components"][0]["type"], "TouchProbe");
}

struct RuntimeFault {
  const char* name;
  const char* text;
  // The whole message, with the file name "play.txt" that Play gives to the parser.
  const char* message;
};

// Failure messages name the case.
void PrintTo(const RuntimeFault& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface, because Playing already derives from Test and
// TestWithParam would bring in a second copy of it.
class ScriptRuntimeErrors : public Playing, public ::testing::WithParamInterface<RuntimeFault> {};

TEST_P(ScriptRuntimeErrors, StopTheRunNamingTheLine) {
  // Exists in the scene, but nothing gives it a place on the screen: the test adds neither a
  // camera nor a resolver.
  engine.scene.CreateObject("offscreen");
  Play(GetParam().text);
  ASSERT_TRUE(runner->error().has_value());
  EXPECT_EQ(runner->error()->Message(), GetParam().message);
  EXPECT_TRUE(runner->finished());
  // An error is final: stepping again must not go on to a later command.
  EXPECT_FALSE(runner->Step(engine));
}

// Keeps the failures apart: a name that is not found, an object that is found but is no widget,
// and one that has no point on the screen. For a click the missing name is called a widget, for
// print and drag-object an object.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptRuntimeErrors,
    ::testing::Values(RuntimeFault{"PrintNobody", "wait 0.05\nprint nobody",
                                   "play.txt:2: no object \"nobody\""},
                      RuntimeFault{"ClickNobody", "click ghost", "play.txt:1: no widget \"ghost\""},
                      RuntimeFault{"ClickNotAWidget", "click offscreen",
                                   "play.txt:1: \"offscreen\" is not a widget"},
                      RuntimeFault{"DragFromNobody", "drag-object ghost offscreen 0.1",
                                   "play.txt:1: no object \"ghost\""},
                      RuntimeFault{"DragOffScreen", "drag-object offscreen probe 0.1",
                                   "play.txt:1: \"offscreen\" is not on the screen"}),
    [](const ::testing::TestParamInfo<RuntimeFault>& i) { return std::string(i.param.name); });

TEST_F(Playing, ClickUsesTheWidgetResolverAndDragObjectTheCamera) {
  GameObject* button = engine.scene.CreateObject("Button");
  // Answers for the button alone and returns nothing for other objects, which leaves "centre" to
  // be placed through the camera.
  ScriptRunner::AddResolver(
      [button](GameObject& g) -> std::optional<Vec2> {
        if (&g == button) return Vec2{100, 200};
        return std::nullopt;
      },
      true);
  GameObject* cam = engine.scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  // Looks along +z from z = -10, so "centre" at the origin is in front of it and "behind" at z =
  // -20 is at its back.
  cam->transform.localPosition = {0, 0, -10};
  cam->AddComponent<Camera>();
  engine.scene.CreateObject("centre");
  engine.scene.CreateObject("behind")->transform.localPosition = {0, 0, -20};

  // Two frames for the click. A drag of zero seconds still takes three: press, one frame between,
  // release.
  EXPECT_EQ(Play("click Button\ndrag-object centre Button 0\n"), 2 + 3);
  ASSERT_EQ(probe->seen.size(), 5u);
  EXPECT_EQ(probe->seen[0].position, (Vec2{100, 200}));
  EXPECT_EQ(probe->seen[1].phase, TouchPhase::Ended);
  // The origin lies on the camera's axis and so lands in the middle of 1080 x 1920. The tolerance
  // is for rounding in the projection.
  EXPECT_NEAR(probe->seen[2].position.x, 540, 1e-2);
  EXPECT_NEAR(probe->seen[2].position.y, 960, 1e-2);
  EXPECT_EQ(probe->seen.back().position, (Vec2{100, 200}));
  EXPECT_FALSE(runner->error().has_value());

  // A point behind the camera must be refused, even though a plain projection could still give
  // coordinates for it.
  Play("drag-object behind centre 0");
  ASSERT_TRUE(runner->error().has_value());
  EXPECT_EQ(runner->error()->reason, "\"behind\" is not on the screen");

  // The resolver would still answer for the button, so the error shows that an inactive object is
  // not offered as a widget at all.
  button->SetActive(false);
  Play("click Button");
  ASSERT_TRUE(runner->error().has_value());
  EXPECT_EQ(runner->error()->reason, "no widget \"Button\"");
}

// Script points refer to a screen of 1080 x 1920 with y running down; the result is in real pixels
// with y running up.
TEST(ScriptScreen, ReferencePointsScaleToTheScreenAndFlip) {
  Engine engine;
  EXPECT_EQ(ScriptRunner::ToScreen(engine, {0, 0}), (Vec2{0, 1920}));
  EXPECT_EQ(ScriptRunner::ToScreen(engine, {1080, 1920}), (Vec2{1080, 0}));
  engine.screen.width = 540;
  engine.screen.height = 960;
  // The screen is half the reference size, so x becomes 540 and 480 from the top becomes 240,
  // which is 960 - 240 = 720 from the bottom.
  EXPECT_EQ(ScriptRunner::ToScreen(engine, {1080, 480}), (Vec2{540, 720}));
}

}  // namespace
}  // namespace zd
