// A write-all's mark as the next start reads it: only the line the program writes names a module;
// anything else standing at its name (cut, too long, out of range, a folder, a pipe) is ignored
// with a line in the log, never waited on, and a mark read is gone. A mark whose writer still
// runs is left to it.
#include "app/writeallmark.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/process.h"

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
  const zorbel::ProcessStamp self = zorbel::ThisProcess();
  ASSERT_NE(self.id, 0) << "the system tells no process's start";
  const std::string reused = std::to_string(self.id) + " " + std::to_string(self.start + 1);
  const Case cases[] = {
      {"a module, of a program that named no writer", "14\n", 14},
      {"a writer that ended", "14 2147483647 5\n", 14},
      {"a writer whose id another process has now", "14 " + reused + "\n", 14},
      {"a writer with no start", "14 2147483647\n", -1},
      {"a writer's id 0", "14 0 5\n", -1},
      {"two spaces", "14  2147483647 5\n", -1},
      {"a space after the start", "14 2147483647 5 \n", -1},
      {"a fourth field", "14 2147483647 5 6\n", -1},
      {"an id past any process's", "14 2147483648 5\n", -1},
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

// A write-all that could not write its mark (a folder at its name, a state folder that cannot be
// made) says so once, and at its end that there was no mark, touching nothing at the mark's name.
TEST_F(WriteAllMarkTest, AMarkNeverWrittenIsNeverRemoved) {
  const struct {
    const char* name;
    fs::path stands;  // made a folder, or a file where the state folder goes
    bool folder;
    fs::path mark;
  } cases[] = {
      {"a folder at the mark's name", path, true, path},
      {"a file where the state folder goes", folder / "state", false,
       folder / "state" / "zorbel" / "write-all.mark"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(c.stands);
    if (c.folder)
      fs::create_directory(c.stands);
    else
      std::ofstream(c.stands) << "not a folder";
    CWriteAllMark mark(c.mark.string());
    ::testing::internal::CaptureStderr();
    mark.Begin();
    mark.Reached(25);
    mark.Clear();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not be written"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be written"), log.rfind("could not be written")) << "said twice: " << log;
    EXPECT_EQ(log.find("could not be removed"), std::string::npos) << log;
    EXPECT_NE(log.find("the box confirmed it all; no mark of it was written, so none is removed"),
              std::string::npos)
        << log;
    EXPECT_EQ(fs::is_directory(c.stands), c.folder) << "what stood there was touched";
    fs::remove_all(c.stands);
  }
}

// Another copy of the program sharing the state folder (a child process here) writes to its box
// while this one starts: the start says nothing and leaves the mark. Once that copy has ended
// without finishing, its mark is said and removed as any other.
TEST_F(WriteAllMarkTest, AMarkWhoseWriterRunsIsLeftToIt) {
  int marked[2], done[2];
  ASSERT_EQ(::pipe(marked), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    CWriteAllMark mark(path.string());
    mark.Begin();
    mark.Reached(7);
    char c = 0;
    const bool told = ::write(marked[1], "m", 1) == 1;
    ::_exit(told && ::read(done[0], &c, 1) == 1 ? 0 : 1);
  }
  ::close(marked[1]);
  ::close(done[0]);
  char c = 0;
  ASSERT_EQ(::read(marked[0], &c, 1), 1) << "the writer wrote no mark";
  ::close(marked[0]);
  std::ifstream written(path);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  std::string log;
  const int whileRunning = Take(path, &log);
  const bool kept = fs::exists(path);
  std::ifstream after(path);
  const std::string bytesAfter((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
  ::write(done[1], "d", 1);
  ::close(done[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_EQ(whileRunning, -1);
  EXPECT_TRUE(log.empty()) << log;
  EXPECT_TRUE(kept) << "the running writer's mark was removed";
  EXPECT_EQ(bytesAfter, bytes);

  EXPECT_EQ(Take(path, &log), 7);
  EXPECT_TRUE(log.empty()) << log;
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
