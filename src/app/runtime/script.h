// Scripted touches for headless runs: one command a line, '#' starts a comment.
//   wait SECONDS | frames N | tap X Y | press X Y | move X Y | release
//   drag X1 Y1 X2 Y2 SECONDS | drag-object FROM TO SECONDS | click WIDGET
//   key space|escape | print OBJECT
// X and Y are pixels of the 1080x1920 reference screen, origin at the top left (as in a
// screenshot). OBJECT and WIDGET are a path "a/b/c" or the name of an active object.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace zd {

class Engine;
class GameObject;

struct ScriptCommand {
  enum class Op { Wait, Frames, Tap, Press, Move, Release, Drag, DragObject, Click, Key, Print };
  Op op;
  int line = 0;
  std::vector<float> numbers;
  std::vector<std::string> words;
};

struct ScriptError {
  std::string file;
  int line = 0;
  std::string reason;
  std::string Message() const;
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// Parses the whole script first, so a typo on the last line fails before the run.
std::optional<Script> ParseScript(std::string_view text, std::string file, ScriptError& error);
std::optional<Script> LoadScript(const std::string& path, ScriptError& error);

// Where on the screen an object is: UI widgets register a resolver for their rects; the
// fallback projects the object's world position through the main camera.
using ScreenPointResolver = std::function<std::optional<Vec2>(GameObject&)>;

class ScriptRunner {
 public:
  ScriptRunner(Script script, std::ostream& out);
  // Feeds this frame's input; call before Engine::Frame. Returns false once finished.
  bool Step(Engine& engine);
  bool finished() const { return pc_ >= script_.commands.size() && phase_ == 0; }
  const std::optional<ScriptError>& error() const { return error_; }

  static void AddResolver(ScreenPointResolver resolver, bool widget);
  static void ClearResolvers();
  // Screen point of an object (engine pixels, origin bottom left).
  static std::optional<Vec2> ScreenPointOf(GameObject& object, bool widgetsOnly);
  // Reference-screen point (top-left origin) to engine screen pixels, and back.
  static Vec2 ToScreen(const Engine& engine, Vec2 reference);

 private:
  bool Fail(const ScriptCommand& c, std::string reason);
  // After a drag-object's path: one more frame of bringing the object over its target;
  // false when there is nothing left to do.
  bool SettleDraggedObject(Engine& engine);
  Script script_;
  std::ostream& out_;
  size_t pc_ = 0;
  int phase_ = 0;        // frames spent in the current command
  int phaseFrames_ = 0;  // frames the current command lasts
  Vec2 from_, to_;
  // drag-object: an object that follows the finger is brought over the target at the end,
  // as a player would, since it need not stay exactly under the finger.
  Handle<GameObject> dragged_, dragTarget_;
  Vec2 draggedStart_;
  int settle_ = -1;  // -1: not decided; 0: no settling; else settling frames done + 1
  float settleError_ = 0;
  std::optional<ScriptError> error_;
};

}  // namespace zd
