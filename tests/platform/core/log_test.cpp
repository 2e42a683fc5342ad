// The program's log: every line on stderr as before, and in the user's state folder once the log
// file is started, so a line is there to read when nobody saw stderr.
#include "platform/core/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
  // In the file each line names its process: two copies may share it.
  const std::string self = " zorbel[" + std::to_string(::getpid()) + "]: ";
  EXPECT_EQ(Count(text, self + "started\n"), 1u) << text;
  EXPECT_EQ(Count(text, self + "serial port /dev/ttyUSB0 could not be opened: Permission denied\n"), 1u)
      << text;
  EXPECT_EQ(Count(text, "before the file"), 0u) << text;
  // Each line begins with the date and time: "YYYY-MM-DD hh:mm:ss ".
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_GE(line.size(), 20u) << line;
    EXPECT_EQ(line[4], '-') << line;
    EXPECT_EQ(line[10], ' ') << line;
    EXPECT_EQ(line[13], ':') << line;
    EXPECT_EQ(line.substr(19, self.size()), self) << line;
  }

  // The next start adds to what the last one wrote.
  StopLogFile();
  ASSERT_TRUE(StartLogFile(file.string()));
  Log("second run");
  const std::string both = Read(file);
  EXPECT_EQ(Count(both, self + "started"), 2u) << both;
  EXPECT_EQ(Count(both, "could not be opened"), 1u) << both;
  EXPECT_EQ(Count(both, "second run"), 1u) << both;

  // A file grown past its limit begins afresh.
  StopLogFile();
  std::ofstream(file, std::ios::app) << std::string(kLogFileLimit, 'x') << "\n";
  ASSERT_TRUE(StartLogFile(file.string()));
  const std::string fresh = Read(file);
  EXPECT_LT(fresh.size(), 200u);
  EXPECT_EQ(Count(fresh, self + "started"), 1u) << fresh;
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

// Only a regular file takes the log, and its open never waits: whatever else stands at its name is
// left alone, the log stays on stderr and one line says why.
TEST_F(LogFileTest, OnlyARegularFileTakesIt) {
  fs::create_directories(folder);
  const fs::path path = folder / "zorbel.log";
  struct Case {
    const char* what;
    std::function<int()> make;  // gives a descriptor to close after the case, or -1
  } cases[] = {
      {"a FIFO nobody reads", [&] { return ::mkfifo(path.c_str(), 0644) == 0 ? -1 : -2; }},
      {"a FIFO being read",
       [&] { return ::mkfifo(path.c_str(), 0644) == 0 ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -2; }},
      {"a socket",
       [&] {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         if (path.string().size() >= sizeof address.sun_path) return -2;
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    const int held = c.make();
    ASSERT_NE(held, -2) << std::strerror(errno);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(StartLogFile(path.string()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zorbel: the log cannot be written to " + path.string() + ": not a regular file\n");
    EXPECT_EQ(Log("still here"), "zorbel: still here\n");
    if (held >= 0) ::close(held);
  }
}

// A line the file does not take (here past the file-size limit) ends the file, never the program:
// one line says so, and the log goes on on stderr.
TEST_F(LogFileTest, ALineTheFileDoesNotTakeLeavesTheFileOutWithOneLine) {
  const fs::path file = folder / "zorbel.log";
  // Longer than what the test's own capture of stderr takes, which the limit holds too.
  fs::create_directories(folder);
  std::ofstream(file) << std::string(4096, 'x') << "\n";
  ASSERT_TRUE(StartLogFile(file.string()));
  const auto old = ::signal(SIGXFSZ, SIG_IGN);  // as the program has it
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit small{static_cast<rlim_t>(fs::file_size(file) + 10), limit.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::string first = Log("a line longer than what is left below the limit");
  const std::string second = Log("and one more");
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, old);
  EXPECT_EQ(first,
            "zorbel: a line longer than what is left below the limit\n"
            "zorbel: the log cannot be written to " +
                file.string() + ": File too large\n");
  EXPECT_EQ(second, "zorbel: and one more\n");
}

}  // namespace
