// A fresh data folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace game::testing {

class TempDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the pattern must be a writable string; afterwards it
    // holds the real directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FAIL() << "mkdtemp: " << std::strerror(errno);
    root_ = pattern;
    // Only root_ exists at this point; whoever needs folder has to create it.
    folder = root_ / "data";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path folder;

 private:
  std::filesystem::path root_;
};

}  // namespace game::testing
