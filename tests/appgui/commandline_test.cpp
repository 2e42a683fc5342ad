// The program's command line, as a user types it: --help, -h and --version are answered, and an
// unknown argument, or any argument after one of them, refused, each before any display is opened
// (none is there) and before the program starts its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/gui/process.h"

namespace fs = std::filesystem;

namespace {

struct Answer {
  int status = -1;
  std::string out, err;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(ZORBEL_TEST_OUTPUT) / ("commandline-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the program with `args`, with no display and its state and data folders in the test's
  // own.
  Answer Run(const std::vector<std::string>& args) {
    Answer answer;
    const std::string env = guitest::FindProgram("env");
    if (env.empty()) {
      ADD_FAILURE() << "no env program";
      return answer;
    }
    std::vector<std::string> command{env, "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    for (const auto& [var, sub] :
         {std::pair{"HOME", "home"}, {"XDG_STATE_HOME", "state"}, {"XDG_DATA_HOME", "data"}})
      command.push_back(std::string(var) + "=" + (folder / sub).string());
    command.push_back(ZORBEL_EXECUTABLE);
    command.insert(command.end(), args.begin(), args.end());
    const fs::path out = folder / "out", err = folder / "err";
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = outFd >= 0 && errFd >= 0 ? guitest::StartChild(command, "", outFd, errFd) : -1;
    for (const int fd : {outFd, errFd})
      if (fd >= 0) ::close(fd);
    if (pid < 0) return answer;
    const int status = guitest::Reap(pid);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    answer.out = guitest::ReadFile(out);
    answer.err = guitest::ReadFile(err);
    return answer;
  }

  fs::path folder;
};

TEST_F(CommandLine, HelpAndVersionAreAnsweredAndAnUnknownArgumentRefusedWithoutADisplay) {
  const std::string log = (folder / "state/zorbel/zorbel.log").string();
  const std::string presets = (folder / "data/zorbel/Mode").string();
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out, err;  // what each must hold; an empty list: nothing at all
  } cases[] = {
      {{"--help"}, 0, {"usage: zorbel [--help | --version]", "--version", log, presets}, {}},
      {{"-h"}, 0, {"usage: zorbel [--help | --version]", "karaoke effect processor"}, {}},
      {{"--version"}, 0, {std::string("zorbel ") + ZORBEL_VERSION + "\n"}, {}},
      {{"--frobnicate"},
       2,
       {},
       {"zorbel: unknown argument: --frobnicate\n", "usage: zorbel", "zorbel --help"}},
      {{"file.zbdat"}, 2, {}, {"zorbel: unknown argument: file.zbdat\n", "usage: zorbel"}},
      // Neither option takes a value: what follows one is refused, not passed over.
      {{"-h", "extra"},
       2,
       {},
       {"zorbel: unexpected argument after -h: extra\n", "usage: zorbel", "zorbel --help"}},
      {{"--version", "--help"},
       2,
       {},
       {"zorbel: unexpected argument after --version: --help\n", "usage: zorbel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Answer answer = Run(c.args);
    EXPECT_EQ(answer.status, c.status) << answer.out << answer.err;
    for (const auto& [want, got] : {std::pair{&c.out, &answer.out}, std::pair{&c.err, &answer.err}}) {
      if (want->empty()) {
        EXPECT_EQ(*got, "");
      }
      for (const std::string& part : *want)
        EXPECT_NE(got->find(part), std::string::npos) << part << " in\n" << *got;
    }
    EXPECT_FALSE(fs::exists(folder / "state")) << "the program started: its log is there";
    EXPECT_FALSE(fs::exists(folder / "data")) << "an answer makes no folder";
  }
}

}  // namespace
