// The program's command line, as a user types it: --help, -h and --version are answered and an
// unknown argument refused, each before any display is opened (none is there) and before the
// program starts its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Answer {
  int status = -1;
  std::string out, err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(ZORBEL_TEST_OUTPUT) / ("commandline-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the program with one argument, with no display and its state and data folders in the
  // test's own.
  Answer Run(const std::string& arg) {
    const auto replaced = [](const std::string& var) {
      for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=", "XDG_STATE_HOME=", "XDG_DATA_HOME="})
        if (var.rfind(name, 0) == 0) return true;
      return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (!replaced(*e)) env.push_back(*e);
    env.push_back("HOME=" + (folder / "home").string());
    env.push_back("XDG_STATE_HOME=" + (folder / "state").string());
    env.push_back("XDG_DATA_HOME=" + (folder / "data").string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZORBEL_EXECUTABLE, argument = arg;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const fs::path out = folder / "out", err = folder / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Answer answer;
    if (rc != 0) return answer;
    int status = 0;
    ::waitpid(pid, &status, 0);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    answer.out = ReadFile(out);
    answer.err = ReadFile(err);
    return answer;
  }

  fs::path folder;
};

TEST_F(CommandLine, HelpAndVersionAreAnsweredAndAnUnknownArgumentRefusedWithoutADisplay) {
  const std::string log = (folder / "state/zorbel/zorbel.log").string();
  const std::string presets = (folder / "data/zorbel/Mode").string();
  const struct {
    const char* arg;
    int status;
    std::vector<std::string> out, err;  // what each must hold; an empty list: nothing at all
  } cases[] = {
      {"--help", 0, {"usage: zorbel [--help | --version]", "--version", log, presets}, {}},
      {"-h", 0, {"usage: zorbel [--help | --version]", "karaoke effect processor"}, {}},
      {"--version", 0, {std::string("zorbel ") + ZORBEL_VERSION + "\n"}, {}},
      {"--frobnicate", 2, {}, {"zorbel: unknown argument: --frobnicate\n", "usage: zorbel", "zorbel --help"}},
      {"file.zbdat", 2, {}, {"zorbel: unknown argument: file.zbdat\n", "usage: zorbel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    const Answer answer = Run(c.arg);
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
