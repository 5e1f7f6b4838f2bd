/*
 * Parses a line-based script into commands and plays them back as touches and key presses, one
 * Step call per frame. Parsing checks argument counts and ranges up front, so the runner can index
 * its numbers and words without checking again. The runner keeps its place in pc_ (which command)
 * and phase_ (how far into it), and both must be reset together when a command ends. Objects are
 * turned into screen points through resolver lists shared by all runners in the process.
 */
#include "app/runtime/script.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/runtime/scene_dump.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace zd {

std::string ScriptError::Message() const {
  return file + ":" + std::to_string(line) + ": " + reason;
}

namespace {

// A row drives both the argument count check and the order in which tokens are read. For
// drag-object, "drag-object A B 0.5" fills words with A and B and numbers with 0.5, because
// wordsFirst is set.
struct CommandInfo {
  const char* name;
  ScriptCommand::Op op;
  int numbers;  // numeric arguments first
  int words;    // then word arguments
  bool wordsFirst;
};

constexpr CommandInfo kOps[] = {
    {"wait", ScriptCommand::Op::Wait, 1, 0, false},
    {"frames", ScriptCommand::Op::Frames, 1, 0, false},
    {"tap", ScriptCommand::Op::Tap, 2, 0, false},
    {"press", ScriptCommand::Op::Press, 2, 0, false},
    {"move", ScriptCommand::Op::Move, 2, 0, false},
    {"release", ScriptCommand::Op::Release, 0, 0, false},
    {"drag", ScriptCommand::Op::Drag, 5, 0, false},
    {"drag-object", ScriptCommand::Op::DragObject, 1, 2, true},
    {"click", ScriptCommand::Op::Click, 0, 1, false},
    {"key", ScriptCommand::Op::Key, 0, 1, false},
    {"print", ScriptCommand::Op::Print, 0, 1, false},
};

// The whole token must be a number, so "5s" is refused. On failure out is left unset, and the
// caller must not read it.
bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Finite as a float too: 1e40 is a double but would become an infinite position.
  if (end != s.c_str() + s.size() || !std::isfinite(v) || !std::isfinite(static_cast<float>(v)))
    return false;
  out = static_cast<float>(v);
  return true;
}

// A function-local static is built on first use, so a resolver can be registered at any time, even
// during static initialisation.
std::vector<ScreenPointResolver>& WidgetResolvers() {
  static std::vector<ScreenPointResolver> r;
  return r;
}
std::vector<ScreenPointResolver>& WorldResolvers() {
  static std::vector<ScreenPointResolver> r;
  return r;
}

// Script coordinates are given on a screen of this size, with y running down from the top.
constexpr float kRefW = 1080, kRefH = 1920;
// Beyond these a count of frames no longer fits the runner's counters.
constexpr float kMaxSeconds = 1e6f;
// Both limits fit an int: 1e6 seconds comes to 6e7 frames at 60 per second.
constexpr float kMaxFrames = 1e9f;

}  // namespace

// Stops at the first bad line and fills error only then. Blank and comment lines are skipped but
// still counted, so reported line numbers match the file. Tokens split at whitespace and '#' cuts
// the line anywhere, so object names in a script can contain neither.
std::optional<Script> ParseScript(std::string_view text, std::string file, ScriptError& error) {
  Script script;
  script.file = file;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream ls(raw);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    const CommandInfo* info = nullptr;
    for (const auto& s : kOps)
      if (tok[0] == s.name) info = &s;
    auto fail = [&](std::string reason) {
      error = {file, lineNo, std::move(reason)};
      return std::nullopt;
    };
    if (!info) return fail("unknown command \"" + tok[0] + "\"");
    size_t want = static_cast<size_t>(info->numbers + info->words);
    if (tok.size() - 1 != want)
      return fail(std::string(info->name) + " takes " + std::to_string(want) + " argument" +
                  (want == 1 ? "" : "s") + ", got " + std::to_string(tok.size() - 1));
    ScriptCommand cmd{info->op, lineNo, {}, {}};
    size_t i = 1;
    auto takeWords = [&] {
      for (int w = 0; w < info->words; ++w) cmd.words.push_back(tok[i++]);
    };
    if (info->wordsFirst) takeWords();
    for (int n = 0; n < info->numbers; ++n, ++i) {
      float v;
      if (!ParseNumber(tok[i], v)) return fail("\"" + tok[i] + "\" is not a number");
      cmd.numbers.push_back(v);
    }
    if (!info->wordsFirst) takeWords();
    switch (cmd.op) {
      case ScriptCommand::Op::Wait:
      case ScriptCommand::Op::Drag:
      case ScriptCommand::Op::DragObject:
        // The duration is the last number in all three commands: the only one of wait, the fifth
        // of drag and the single one of drag-object.
        if (cmd.numbers.back() < 0) return fail("seconds must not be negative");
        if (cmd.numbers.back() > kMaxSeconds) return fail("seconds must be at most 1000000");
        break;
      case ScriptCommand::Op::Frames:
        if (cmd.numbers[0] < 0 || cmd.numbers[0] != std::floor(cmd.numbers[0]))
          return fail("frames takes a whole number of frames");
        if (cmd.numbers[0] > kMaxFrames) return fail("frames takes at most 1000000000 frames");
        break;
      case ScriptCommand::Op::Key:
        if (cmd.words[0] != "space" && cmd.words[0] != "escape")
          return fail("unknown key \"" + cmd.words[0] + "\" (space or escape)");
        break;
      default:
        break;
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, ScriptError& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = {path, 0, "cannot open the script"};
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str(), path, error);
}

void ScriptRunner::AddResolver(ScreenPointResolver r, bool widget) {
  (widget ? WidgetResolvers() : WorldResolvers()).push_back(std::move(r));
}

void ScriptRunner::ClearResolvers() {
  WidgetResolvers().clear();
  WorldResolvers().clear();
}

// Resolvers are asked in the order they were added and the first one with a point wins, widgets
// before world objects. The main camera is the last resort, and its point counts only when z is
// positive, that is, in front of the camera.
std::optional<Vec2> ScriptRunner::ScreenPointOf(GameObject& g, bool widgetsOnly) {
  for (auto& r : WidgetResolvers())
    if (auto p = r(g)) return p;
  if (widgetsOnly) return std::nullopt;
  for (auto& r : WorldResolvers())
    if (auto p = r(g)) return p;
  if (Camera* cam = Camera::main()) {
    Vec3 s = cam->WorldToScreenPoint(g.transform.position());
    if (s.z > 0) return Vec2{s.x, s.y};
  }
  return std::nullopt;
}

// Each axis is scaled on its own and y is flipped, as screen points count up from the bottom. On a
// 540x960 screen the script point (540, 480) becomes (270, 720).
Vec2 ScriptRunner::ToScreen(const Engine& e, Vec2 ref) {
  return {ref.x * static_cast<float>(e.screen.width) / kRefW,
          (kRefH - ref.y) * static_cast<float>(e.screen.height) / kRefH};
}

ScriptRunner::ScriptRunner(Script script, std::ostream& out)
    : script_(std::move(script)), out_(out) {}

// Moving pc_ past the last command makes each later Step return false at once. The false result
// lets Step fail with a single return statement.
bool ScriptRunner::Fail(const ScriptCommand& c, std::string reason) {
  error_ = ScriptError{script_.file, c.line, std::move(reason)};
  pc_ = script_.commands.size();
  phase_ = 0;
  return false;
}

// Called once per frame after the drag's last move, and returns true while the finger must stay
// down. settle_ holds the state: -1 not decided yet, 0 off, 1 to 8 correcting, 9 to 11 holding
// still.
bool ScriptRunner::SettleDraggedObject(Engine& engine) {
  constexpr int kMaxSteps = 8;    // corrections; each at least 10% closer
  constexpr int kHoldFrames = 3;  // then held still, so the physics sees the last spot
  constexpr float kClose = 0.5f;  // pixels
  auto gap = [&]() -> std::optional<Vec2> {
    GameObject* a = dragged_.Get();
    GameObject* b = dragTarget_.Get();
    if (!a || !b) return std::nullopt;
    auto pa = ScreenPointOf(*a, false), pb = ScreenPointOf(*b, false);
    if (!pa || !pb) return std::nullopt;
    return *pb - *pa;
  };
  if (settle_ == -1) {
    // Only an object that went at least half of the finger's way along with it.
    settle_ = 0;
    Vec2 path = to_ - from_;
    float len2 = path.x * path.x + path.y * path.y;
    GameObject* a = dragged_.Get();
    auto now = a ? ScreenPointOf(*a, false) : std::nullopt;
    if (len2 < 1 || !now) return false;
    Vec2 moved = *now - draggedStart_;
    // The dot product measures movement along the finger's path. With a path of 400 pixels the
    // object must have moved 200 along it: at 150 the product is 60000, below half of 160000, and
    // no correction is made.
    if (moved.x * path.x + moved.y * path.y < 0.5f * len2) return false;
    settle_ = 1;
    // Infinity lets the first measured gap pass the 10% test below.
    settleError_ = std::numeric_limits<float>::infinity();
  }
  if (settle_ == 0) return false;
  Input& in = engine.input;
  if (settle_ <= kMaxSteps) {
    auto e = gap();
    float err = e ? e->Length() : 0;
    // Correction stops once the gap is closed or no longer shrinks enough: after an error of 20
    // pixels the next must be under 18. If either object is gone or off the screen, e is empty and
    // the hold begins.
    if (e && err > kClose && err < settleError_ * 0.9f) {
      settleError_ = err;
      // The finger is shifted by the gap instead of being put on the target, since the object may
      // hang off-centre from it. The release uses this corrected point too.
      to_ += *e;
      in.FeedTouchMove(0, to_);
      ++settle_;
      return true;
    }
    settle_ = kMaxSteps + 1;
  }
  if (settle_ <= kMaxSteps + kHoldFrames) {
    ++settle_;
    return true;
  }
  settle_ = 0;
  return false;
}

// Returns true when a command has used this frame and false when no commands are left. Commands
// that need no frame continue the loop, so several can pass in one call.
bool ScriptRunner::Step(Engine& e) {
  constexpr int kFinger = 0;
  Input& in = e.input;
  while (pc_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[pc_];
    using Op = ScriptCommand::Op;
    const float frameTime = 1.0f / 60.0f;
    auto framesFor = [&](float seconds) {
      return std::max(0, static_cast<int>(std::lround(seconds / frameTime)));
    };
    auto next = [&] {
      ++pc_;
      phase_ = 0;
    };
    switch (c.op) {
      case Op::Wait:
      case Op::Frames: {
        int total = c.op == Op::Wait ? framesFor(c.numbers[0]) : static_cast<int>(c.numbers[0]);
        // "wait 0.5" returns true for 30 calls; the 31st moves on and runs the next command within
        // that same call. A wait of 0 costs no frame.
        if (phase_ >= total) {
          next();
          continue;
        }
        ++phase_;
        return true;
      }
      case Op::Tap:
        if (phase_ == 0) {
          from_ = ToScreen(e, {c.numbers[0], c.numbers[1]});
          in.FeedTouchDown(kFinger, from_);
          phase_ = 1;
          return true;
        }
        // The finger lifts one frame after it went down, so the engine runs a frame with the touch
        // held.
        in.FeedTouchUp(kFinger, from_);
        next();
        return true;
      case Op::Press:
        from_ = ToScreen(e, {c.numbers[0], c.numbers[1]});
        in.FeedTouchDown(kFinger, from_);
        next();
        return true;
      case Op::Move:
        from_ = ToScreen(e, {c.numbers[0], c.numbers[1]});
        in.FeedTouchMove(kFinger, from_);
        next();
        return true;
      case Op::Release:
        // Lifts at from_, the point the latest press or move left there.
        in.FeedTouchUp(kFinger, from_);
        next();
        return true;
      case Op::Drag:
      case Op::DragObject: {
        if (phase_ == 0) {
          if (c.op == Op::Drag) {
            from_ = ToScreen(e, {c.numbers[0], c.numbers[1]});
            to_ = ToScreen(e, {c.numbers[2], c.numbers[3]});
          } else {
            GameObject* a = e.scene.Find(c.words[0]);
            GameObject* b = e.scene.Find(c.words[1]);
            if (!a) return Fail(c, "no object \"" + c.words[0] + "\"");
            if (!b) return Fail(c, "no object \"" + c.words[1] + "\"");
            auto pa = ScreenPointOf(*a, false), pb = ScreenPointOf(*b, false);
            if (!pa) return Fail(c, "\"" + c.words[0] + "\" is not on the screen");
            if (!pb) return Fail(c, "\"" + c.words[1] + "\" is not on the screen");
            from_ = *pa;
            to_ = *pb;
            dragged_ = a;
            dragTarget_ = b;
            draggedStart_ = *pa;
          }
          // Only object drags may correct their end point; a plain drag ends exactly where the
          // script says.
          settle_ = c.op == Op::DragObject ? -1 : 0;
          // At least one move frame, which also keeps the division below away from zero when the
          // duration is 0.
          phaseFrames_ = std::max(1, framesFor(c.numbers.back()));
          in.FeedTouchDown(kFinger, from_);
          phase_ = 1;
          return true;
        }
        if (phase_ <= phaseFrames_) {
          // t runs from 1/phaseFrames_ to 1, so the last move reaches the target.
          float t = static_cast<float>(phase_) / static_cast<float>(phaseFrames_);
          in.FeedTouchMove(kFinger, from_ + (to_ - from_) * t);
          ++phase_;
          return true;
        }
        if (SettleDraggedObject(e)) return true;
        in.FeedTouchUp(kFinger, to_);
        next();
        return true;
      }
      case Op::Click: {
        if (phase_ == 0) {
          GameObject* w = e.scene.Find(c.words[0]);
          if (!w) return Fail(c, "no widget \"" + c.words[0] + "\"");
          if (!w->activeInHierarchy())
            return Fail(c, "widget \"" + c.words[0] + "\" is not active");
          // Only widget resolvers are asked, so clicking a world object is an error and not a tap
          // at its position.
          auto p = ScreenPointOf(*w, true);
          if (!p) return Fail(c, "\"" + c.words[0] + "\" is not a widget");
          from_ = *p;
          in.FeedTouchDown(kFinger, from_);
          phase_ = 1;
          return true;
        }
        in.FeedTouchUp(kFinger, from_);
        next();
        return true;
      }
      case Op::Key: {
        Key k = c.words[0] == "space" ? Key::Space : Key::Escape;
        if (phase_ == 0) {
          in.FeedKey(k, true);
          phase_ = 1;
          return true;
        }
        in.FeedKey(k, false);
        next();
        return true;
      }
      case Op::Print: {
        GameObject* g = e.scene.Find(c.words[0]);
        if (!g) return Fail(c, "no object \"" + c.words[0] + "\"");
        out_ << DumpObject(*g, false).dump() << "\n";
        out_.flush();
        next();
        // Printing takes no frame, so the dump shows the object before this frame's engine update.
        continue;
      }
    }
  }
  return false;
}

}  // namespace zd
