// The program's log: every line on stderr as before, and in the user's state folder once the log
// file is started, so a line is there to read when nobody saw stderr.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(UserLogFile, LiesInTheStateFolderOfTheXdgRules) {
  struct Case {
    const char* xdgStateHome;
    const char* home;
    const char* path;
  } cases[] = {
      {"/srv/state", "/home/ann", "/srv/state/zorbel/zorbel.log"},
      {nullptr, "/home/ann", "/home/ann/.local/state/zorbel/zorbel.log"},
      {"", "/home/ann", "/home/ann/.local/state/zorbel/zorbel.log"},
      {"state", "/home/ann", "/home/ann/.local/state/zorbel/zorbel.log"},  // not absolute: ignored
      {nullptr, nullptr, "./.local/state/zorbel/zorbel.log"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserLogFile("zorbel", c.xdgStateHome, c.home), c.path)
        << (c.xdgStateHome ? c.xdgStateHome : "(unset)");
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test has a folder of its own: the runner may run them side by side.
    folder =
        fs::path(ZORBEL_TEST_OUTPUT) /
        ("log-file-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    StopLogFile();
    fs::remove_all(folder);
  }
  // Logs `text` and gives back what went to stderr.
  static std::string Log(const char* text) {
    ::testing::internal::CaptureStderr();
    ZorbelLog("%s\n", text);
    return ::testing::internal::GetCapturedStderr();
  }
  fs::path folder;
};

TEST_F(LogFileTest, LinesGoToStderrAndToTheFileItsFoldersMadeForIt) {
  const fs::path file = folder / "state" / "zorbel" / "zorbel.log";
  EXPECT_EQ(Log("before the file"), "zorbel: before the file\n");
  ASSERT_TRUE(StartLogFile(file.string()));
  EXPECT_EQ(Log("serial port /dev/ttyUSB0 could not be opened: Permission denied"),
            "zorbel: serial port /dev/ttyUSB0 could not be opened: Permission denied\n");
  const std::string text = Read(file);
  EXPECT_EQ(Count(text, "zorbel: started"), 1u) << text;
  EXPECT_EQ(Count(text, " zorbel: serial port /dev/ttyUSB0 could not be opened: Permission denied\n"), 1u)
      << text;
  EXPECT_EQ(Count(text, "before the file"), 0u) << text;
  // Each line begins with the date and time: "YYYY-MM-DD hh:mm:ss ".
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_GE(line.size(), 20u) << line;
    EXPECT_EQ(line[4], '-') << line;
    EXPECT_EQ(line[10], ' ') << line;
    EXPECT_EQ(line[13], ':') << line;
    EXPECT_EQ(line.substr(19, 8), " zorbel:") << line;
  }

  // The next start adds to what the last one wrote.
  StopLogFile();
  ASSERT_TRUE(StartLogFile(file.string()));
  Log("second run");
  const std::string both = Read(file);
  EXPECT_EQ(Count(both, "zorbel: started"), 2u) << both;
  EXPECT_EQ(Count(both, "could not be opened"), 1u) << both;
  EXPECT_EQ(Count(both, "second run"), 1u) << both;

  // A file grown past its limit begins afresh.
  StopLogFile();
  std::ofstream(file, std::ios::app) << std::string(kLogFileLimit, 'x') << "\n";
  ASSERT_TRUE(StartLogFile(file.string()));
  const std::string fresh = Read(file);
  EXPECT_LT(fresh.size(), 200u);
  EXPECT_EQ(Count(fresh, "zorbel: started"), 1u) << fresh;
}

TEST_F(LogFileTest, AFileThatCannotBeMadeLeavesTheLogOnStderrAndSaysWhy) {
  fs::create_directories(folder);
  std::ofstream(folder / "plain") << "a file where a folder should be";
  const std::string path = (folder / "plain" / "zorbel" / "zorbel.log").string();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(StartLogFile(path));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("zorbel: the log cannot be written to " + path + ": "), std::string::npos) << said;
  EXPECT_EQ(Log("still here"), "zorbel: still here\n");
}

}  // namespace
