/*
 * Turns the command line into an AppOptions value, and holds the usage text and the fallback data
 * folder that go with it. ParseOptions walks the arguments once, left to right, and stops at the
 * first bad one with a message in the result's error. Nothing here prints or exits: main does
 * that, after it has taken out the options that belong to the window and the local services. The
 * files and folders named are not checked here.
 */
#include "app/runtime/app_options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/clock.h"

namespace zd {

// Written by hand beside the parser, so a new option or a changed default has to be edited here
// too. main appends the usage of the options it handles elsewhere.
std::string UsageText() {
  return "usage: zandrove [options]\n"
         "  --headless            run without a window (fixed 1/60 s frames)\n"
         "  --fight               play one fight of the saved level headless, go on from its\n"
         "                        result panel (bonus offer skipped) and print the result as\n"
         "                        one JSON line with the coins after it, then quit\n"
         "  --autoplay N          let the bot play N fights headless, one JSON line a fight\n"
         "  --videos              the bot may watch rewarded videos\n"
         "  --strategy S          how the bot plays: full (default), near or no-gun\n"
         "  --data-dir DIR        folder of the save file and preferences\n"
         "  --scene NAME          open this scene instead of the usual first one\n"
         "  --seed N              seed of the random source (default 1)\n"
         "  --frames N            run N frames, then quit\n"
         "  --script FILE         play scripted touches (see docs/scripts.md)\n"
         "  --dump FILE           write the scene tree as JSON when the run ends\n"
         "  --clock \"yyyy-MM-dd HH:mm:ss\"  local time at start; it advances with the frames\n"
         "  --tuning FILE         tuning values instead of the built-in ones\n"
         "  --screenshot FILE     run like --headless, then write the last frame as a PNG\n"
         "  --size WxH            window or screenshot size in pixels (default 540x960)\n"
         "  --stats               log draw calls, vertices and frame times of a rendered run\n"
         "  --help                this text\n";
}

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory.
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zandrove";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/zandrove";
  return "zandrove-data";
}

// Accepts a decimal number only if it fills the whole string, and leaves out untouched on failure.
static bool ParseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  // strtoll sets errno on overflow but never clears it, so an old error would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // "12x" stops at the x, short of the end, and is refused.
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

// On an error the options hold what was read up to then, so look at error first. A repeated option
// overwrites its earlier value.
OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, and moves i past it: "--dump --stats" dumps
    // to a file named "--stats".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fight") {
      o.fight = true;
      o.headless = true;
    } else if (a == "--autoplay") {
      if (!value(v)) return r;
      int64_t n;
      // Zero is refused because it means no bot, and the upper bound keeps the cast to int
      // lossless.
      if (!ParseInt(v, n) || n < 1 || n > 1000000)
        return r.error = "--autoplay takes a number of fights, 1 to 1000000, not \"" + v + "\"", r;
      o.autoplay = static_cast<int>(n);
      o.headless = true;
    } else if (a == "--videos") {
      o.videos = true;
    } else if (a == "--strategy") {
      if (!value(v)) return r;
      if (v == "full")
        o.strategy = BotStrategy::Full;
      else if (v == "near")
        o.strategy = BotStrategy::Near;
      else if (v == "no-gun")
        o.strategy = BotStrategy::NoGun;
      else
        return r.error = "--strategy takes full, near or no-gun, not \"" + v + "\"", r;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
      // An empty name would read as the option not being given. The comma expression sets the
      // error, then returns r.
      if (o.scene.empty()) return r.error = "--scene needs a scene name", r;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      if (o.dataDir.empty()) return r.error = "--data-dir needs a folder", r;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      int64_t n;
      if (!ParseInt(v, n) || n < 0)
        return r.error = "--seed takes a whole number >= 0, not \"" + v + "\"", r;
      o.seed = static_cast<uint64_t>(n);
      o.seedSet = true;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      int64_t n;
      if (!ParseInt(v, n) || n < 0)
        return r.error = "--frames takes a whole number >= 0, not \"" + v + "\"", r;
      // Zero differs from an unset value, which lets the run modes pick their own limit.
      o.frames = n;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--dump") {
      if (!value(o.dump)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      if (o.screenshot.empty()) return r.error = "--screenshot needs a file", r;
    } else if (a == "--size") {
      if (!value(v)) return r;
      const size_t x = v.find('x');
      int64_t w = 0, h = 0;
      // For "540x960" x is 3, giving "540" and "960". The npos test must come first, as npos + 1
      // wraps to 0.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192)
        return r.error = "--size takes WIDTHxHEIGHT, 16 to 8192 each, not \"" + v + "\"", r;
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      // Tells main to apply the size to a headless run as well.
      o.sizeSet = true;
    } else if (a == "--tuning") {
      if (!value(o.tuning)) return r;
    } else if (a == "--clock") {
      if (!value(o.clock)) return r;
      // main dereferences the result of ParseIso unchecked, so a bad time has to stop here.
      if (!ParseIso(o.clock))
        return r.error = "--clock takes \"yyyy-MM-dd HH:mm:ss\", not \"" + o.clock + "\"", r;
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  return r;
}

}  // namespace zd
