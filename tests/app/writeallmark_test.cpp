// A write-all's mark as the next start reads it: only the line the program writes names a module;
// anything else standing at its name (cut, too long, out of range, a folder, a pipe) is ignored
// with a line in the log, never waited on, and a mark read is gone.
#include "app/writeallmark.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class WriteAllMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // What the mark at `path` names, and what the log said meanwhile.
  static int Take(const fs::path& path, std::string* log) {
    CWriteAllMark mark(path.string());
    ::testing::internal::CaptureStderr();
    const int module = mark.Take();
    *log = ::testing::internal::GetCapturedStderr();
    return module;
  }

  const fs::path folder = fs::path(ZORBEL_TEST_OUTPUT) / ("writeallmark-" + std::to_string(::getpid()));
  const fs::path path = folder / "write-all.mark";
};

TEST_F(WriteAllMarkTest, OnlyTheLineTheProgramWritesNamesAModule) {
  struct Case {
    const char* name;
    std::string bytes;
    int module;
  };
  const Case cases[] = {
      {"a module", "14\n", 14},
      {"the first", "0\n", 0},
      {"the last", "25\n", 25},
      {"empty", "", -1},
      {"no line end", "14", -1},
      {"past the last module", "26\n", -1},
      {"negative", "-1\n", -1},
      {"a space before", " 14\n", -1},
      {"two lines", "14\n15\n", -1},
      {"too long for a number", "99999999999999999999\n", -1},
      {"a NUL", std::string("1\0\n", 3), -1},
      {"a megabyte", std::string(1 << 20, '1') + "\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::string log;
    EXPECT_EQ(Take(path, &log), c.module);
    EXPECT_EQ(log.find("names no module: ignored") != std::string::npos, c.module < 0) << log;
    EXPECT_FALSE(fs::exists(path)) << "the mark stayed";
    EXPECT_EQ(Take(path, &log), -1) << "said twice";
    EXPECT_TRUE(log.empty()) << log;
  }
}

// No mark says nothing; a folder or a pipe at its name is said and ignored at once, and a write-all
// that finds a folder there goes on, said once, leaving no file of its own behind.
TEST_F(WriteAllMarkTest, WhatIsNoFileIsIgnoredAtOnce) {
  std::string log;
  EXPECT_EQ(Take(path, &log), -1);
  EXPECT_TRUE(log.empty()) << log;

  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(Take(path, &log), -1);
  EXPECT_NE(log.find("could not be read (not a regular file): ignored"), std::string::npos) << log;
  fs::remove(path);

  fs::create_directory(path);
  EXPECT_EQ(Take(path, &log), -1);
  EXPECT_NE(log.find("could not be read (Is a directory): ignored"), std::string::npos) << log;
  CWriteAllMark mark(path.string());
  ::testing::internal::CaptureStderr();
  mark.Begin();
  mark.Reached(3);
  log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("its mark " + path.string() + " could not be written"), std::string::npos) << log;
  EXPECT_EQ(log.find("could not be written"), log.rfind("could not be written")) << "said twice: " << log;
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) entries += entry.path() != path;
  EXPECT_EQ(entries, 0u) << "a temporary file stayed";
}

}  // namespace
