#include "platform/thread/namedmutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/lasterror.h"
#include "tests/gui/process.h"

namespace {

constexpr char kHolderVariable[] = "ZORBEL_TEST_MUTEX_HOLDER";

// When this program is started as a holder, it takes the mutex, reports "held" or "exists" on
// stdout and keeps the handle until it is ended.
const bool g_holderRan = [] {
  const char* name = std::getenv(kHolderVariable);
  if (!name) return false;
  HANDLE h = CreateMutex(nullptr, TRUE, name);
  std::printf("%s\n", !h ? "failed" : GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "held");
  std::fflush(stdout);
  for (;;) ::pause();
}();

// This test program run again as a holder of `name`, started as every program a test starts, so
// that it ends with the test.
class Holder {
 public:
  explicit Holder(const std::string& name) {
    int fromChild[2];
    if (::pipe2(fromChild, O_CLOEXEC) != 0) return;
    const std::string env = guitest::FindProgram("env");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (!env.empty())
      m_pid = guitest::StartChild({env, std::string(kHolderVariable) + "=" + name, self}, "", fromChild[1]);
    ::close(fromChild[1]);
    m_stdout = fromChild[0];
  }
  ~Holder() { Stop(); }

  // The holder's first line: "held", "exists" or "failed".
  std::string Report() {
    std::string line;
    char c;
    while (m_pid > 0 && ::read(m_stdout, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Ends the holder and waits until it has.
  void Stop() {
    if (m_stdout >= 0) ::close(m_stdout);
    m_stdout = -1;
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      guitest::Reap(m_pid);
    }
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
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
