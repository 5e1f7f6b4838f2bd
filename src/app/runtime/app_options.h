// Command-line options of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zd {

// How the bot spends: every system, near heroes only (the first bot), or every system but the
// gun shop.
enum class BotStrategy { Full, Near, NoGun };

struct AppOptions {
  bool headless = false;
  // One fight of the saved level, then quit (implies --headless).
  bool fight = false;
  // Fights the bot plays headless (0: no bot; implies --headless).
  int autoplay = 0;
  // The bot may watch rewarded videos.
  bool videos = false;
  BotStrategy strategy = BotStrategy::Full;
  bool help = false;
  std::string dataDir;  // empty: the user's data folder
  uint64_t seed = 1;
  bool seedSet = false;
  std::optional<int64_t> frames;
  std::string script;
  std::string dump;
  // The scene to open instead of the game's first one (tools, screenshots).
  std::string scene;
  std::string clock;  // "yyyy-MM-dd HH:mm:ss"
  std::string tuning;
  // A PNG of the last frame, rendered off-screen (needs a GL context).
  std::string screenshot;
  // Window (or screenshot) size in pixels.
  int width = 540;
  int height = 960;
  bool sizeSet = false;
  // Logs draw calls and frame times when a rendered run ends.
  bool stats = false;
};

struct OptionsResult {
  AppOptions options;
  std::string error;  // empty when the command line is good
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
// The user's data folder: $XDG_DATA_HOME/zandrove or ~/.local/share/zandrove.
std::string DefaultDataDir();

}  // namespace zd
