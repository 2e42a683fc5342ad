#include "platform/thread/namedmutex.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"

extern char** environ;

namespace {

constexpr char kHolderVariable[] = "ZORBEL_TEST_MUTEX_HOLDER";

// When this program is started as a holder, it takes the mutex, reports "held" or "exists" on
// stdout and keeps the handle until its stdin closes.
const bool g_holderRan = [] {
  const char* name = std::getenv(kHolderVariable);
  if (!name) return false;
  HANDLE h = CreateMutex(nullptr, TRUE, name);
  std::printf("%s\n", !h ? "failed" : GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "held");
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  std::_Exit(0);
}();

class Holder {
 public:
  explicit Holder(const std::string& name) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string variable = std::string(kHolderVariable) + "=" + name;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(variable.data());
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    if (posix_spawn(&m_pid, self, &actions, nullptr, argv, env.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_stdin = toChild[1];
    m_stdout = fromChild[0];
  }
  ~Holder() { Stop(); }

  // The holder's first line: "held", "exists" or "failed".
  std::string Report() {
    std::string line;
    char c;
    while (::read(m_stdout, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Lets the holder end and waits until it has.
  void Stop() {
    if (m_stdin >= 0) ::close(m_stdin);
    if (m_stdout >= 0) ::close(m_stdout);
    m_stdin = m_stdout = -1;
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_stdin = -1;
  int m_stdout = -1;
};

}  // namespace

TEST(NamedMutex, AnotherProcessHoldingTheNameMeansAlreadyExists) {
  ASSERT_FALSE(g_holderRan);
  const std::string name = "ZorbelTest\\" + std::to_string(::getpid());

  Holder first(name);
  ASSERT_EQ("held", first.Report());

  SetLastError(ERROR_SUCCESS);
  HANDLE h = CreateMutex(nullptr, FALSE, name.c_str());
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_TRUE(CloseHandle(h));

  // The name is free again once the holder has gone.
  first.Stop();
  SetLastError(ERROR_ALREADY_EXISTS);
  HANDLE mine = CreateMutex(nullptr, TRUE, name.c_str());
  ASSERT_NE(nullptr, mine);
  EXPECT_EQ(ERROR_SUCCESS, GetLastError());

  Holder second(name);
  EXPECT_EQ("exists", second.Report());
  second.Stop();

  EXPECT_TRUE(CloseHandle(mine));
  Holder third(name);
  EXPECT_EQ("held", third.Report());
  third.Stop();
  std::remove(zorbel::MutexLockPath(name.c_str()).c_str());
}

TEST(NamedMutex, TheHolderItselfAlsoHearsAlreadyExists) {
  const std::string name = "ZorbelSelf-" + std::to_string(::getpid());
  HANDLE startUp = CreateMutex(nullptr, TRUE, name.c_str());
  ASSERT_NE(nullptr, startUp);
  EXPECT_EQ(ERROR_SUCCESS, GetLastError());

  HANDLE again = CreateMutex(nullptr, FALSE, name.c_str());
  EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
  EXPECT_TRUE(CloseHandle(again));

  // The start-up handle still holds the name.
  Holder other(name);
  EXPECT_EQ("exists", other.Report());
  other.Stop();

  EXPECT_TRUE(CloseHandle(startUp));
  Holder after(name);
  EXPECT_EQ("held", after.Report()) << "the last handle closed frees the name";
  after.Stop();
  std::remove(zorbel::MutexLockPath(name.c_str()).c_str());
}

TEST(NamedMutex, NamesBecomeSafeFileNames) {
  const std::string path = zorbel::MutexLockPath("Global\\../Zorbel");
  const std::string file = path.substr(path.rfind('/') + 1);
  EXPECT_EQ(std::string::npos, file.find('\\'));
  EXPECT_NE(std::string::npos, file.find("Global%5C..%2FZorbel"));
  HANDLE unnamed = CreateMutex(nullptr, FALSE, nullptr);
  EXPECT_NE(nullptr, unnamed);
  EXPECT_TRUE(CloseHandle(unnamed));
}
