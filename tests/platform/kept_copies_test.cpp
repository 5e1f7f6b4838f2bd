/*
 * Checks on real files in a temporary folder that a new copy never replaces an earlier one and
 * that the oldest copies go once the limit is passed. Each test has its own folder, made before it
 * and removed after it, so no copies carry over to the next test. The main test writes new
 * content, keeps a copy and notes the content, then compares the listed copies with its notes.
 */
#include "platform/kept_copies.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

class KeptCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zd-copies-XXXXXX").string();
    // mkdtemp writes the real name over the X's in this buffer, so pattern is read only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "save.json";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder, file;
};

TEST_F(KeptCopiesTest, NeverOverwritesAndKeepsTheNewestHandful) {
  DateTime when = *DateTime::FromParts(2021, 3, 7, 21, 5, 30);
  LogCapture log;
  std::vector<std::string> kept;
  // Two rounds past the limit, so copies[0] must hold "version 2".
  for (int i = 0; i < KeptCopies::kMaxCopiesPerFile + 2; ++i) {
    const std::string content = "version " + std::to_string(i);
    ASSERT_TRUE(WriteFileAtomic(file, content));
    // The same second every time: the names must still differ.
    fs::path copy = KeptCopies::Keep(file, "damaged", when);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(ReadFile(copy).value_or(""), content);
    kept.push_back(content);
  }
  std::vector<fs::path> copies = KeptCopies::List(file, "damaged");
  ASSERT_EQ(copies.size(), static_cast<size_t>(KeptCopies::kMaxCopiesPerFile));
  // Oldest first, and the oldest two were the ones removed.
  for (size_t i = 0; i < copies.size(); ++i)
    EXPECT_EQ(ReadFile(copies[i]).value_or(""), kept[i + 2]) << copies[i];
  EXPECT_EQ(ReadFile(file).value_or(""), kept.back()) << "the file itself stays";
  EXPECT_TRUE(KeptCopies::List(folder / "other.json", "damaged").empty());
}

TEST_F(KeptCopiesTest, AMissingFileLeavesNoCopy) {
  LogCapture log;
  EXPECT_TRUE(KeptCopies::Keep(file, "damaged", *DateTime::FromParts(2021, 3, 7, 0, 0, 0)).empty());
  EXPECT_FALSE(log.errors.empty());
  EXPECT_TRUE(KeptCopies::List(file, "damaged").empty());
}

}  // namespace
}  // namespace zd
