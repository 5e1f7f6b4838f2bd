// The desktop's command line: the screenshot, size and stats options, and what the game
// does when it cannot open a window or a GL context.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runtime/app_options.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// A size equal to the default could not be told from none by width and height alone, so sizeSet is
// checked in both directions.
TEST(RenderOptions, ReadScreenshotSizeAndStats) {
  OptionsResult r = ParseOptions({"--screenshot", "shot.png", "--size", "720x1280", "--stats"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.screenshot, "shot.png");
  EXPECT_EQ(r.options.width, 720);
  EXPECT_EQ(r.options.height, 1280);
  EXPECT_TRUE(r.options.sizeSet);
  EXPECT_TRUE(r.options.stats);
  const AppOptions defaults = ParseOptions({}).options;
  EXPECT_EQ(defaults.width, 540);  // portrait
  EXPECT_EQ(defaults.height, 960);
  EXPECT_FALSE(defaults.sizeSet || defaults.stats);
  EXPECT_TRUE(defaults.screenshot.empty());
}

// Covers a missing half, 15 just under the lower limit, 9000 over the upper one, a third number,
// letters, negative numbers and an empty value. The message has to quote the value exactly as
// given.
TEST(RenderOptions, RefuseSizesThatAreNotWidthByHeight) {
  const char* bad[] = {"720",        "x1280", "720x",  "15x100", "100x9000",
                       "720x1280x2", "axb",   "-5x-5", ""};
  for (const char* size : bad)
    EXPECT_EQ(ParseOptions({"--size", size}).error,
              std::string("--size takes WIDTHxHEIGHT, 16 to 8192 each, not \"") + size + "\"")
        << size;
  EXPECT_EQ(ParseOptions({"--size"}).error, "--size needs a value");
  EXPECT_EQ(ParseOptions({"--screenshot", ""}).error, "--screenshot needs a file");
  // Both limits, 16 and 8192, are themselves allowed.
  EXPECT_EQ(ParseOptions({"--size", "16x8192"}).error, "");
}

// [SECTION] no display

class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zd-nodisplay-XXXXXX").string();
    // A fatal failure in SetUp makes gtest skip the test body, so no run starts without its
    // folder.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Runs the game with no display to open a window on; returns the exit code.
  int Run(const std::string& args) {
    // env -u drops the two variables for the child alone; the test's own environment stays as it
    // is. Paths in args must come already quoted.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(ZANDROVE_BINARY) +
                            "' --data-dir '" + (dir / "data").string() + "' " + args + " >'" +
                            (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream f(dir / "err.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    // Replaced by every run, so a test has to check it before it calls Run again.
    err = ss.str();
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
  std::string err;
};

TEST_F(NoDisplay, TheGameRunsHeadlessAndSaysSoOnce) {
  EXPECT_EQ(Run("--frames 5"), 0);
  // The second search starts one past the first hit, so it finds only a repeated message.
  const size_t first = err.find("running headless");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("running headless", first + 1), std::string::npos) << err;
  // Asked for headless, it says nothing about a window.
  EXPECT_EQ(Run("--headless --frames 5"), 0);
  EXPECT_EQ(err.find("headless"), std::string::npos) << err;
  EXPECT_EQ(err.find("window"), std::string::npos) << err;
}

TEST_F(NoDisplay, AScreenshotRunFailsWithoutAPicture) {
  const fs::path shot = dir / "shot.png";
  // Without a picture to save, falling back to a headless run would hide the failure; exit code 3
  // tells it from the 0 of such a run.
  EXPECT_EQ(Run("--frames 5 --screenshot '" + shot.string() + "'"), 3);
  EXPECT_NE(err.find("no screenshot"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace zd
