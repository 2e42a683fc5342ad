#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/boxsim/boxengine.h"
#include "tests/boxsim/wire.h"
#include "tests/gui/process.h"

namespace boxsim {
namespace {

// Runs the front end with `args`; its standard output comes through `out`.
struct Child {
  pid_t pid = -1;
  int out = -1;

  // Started as the tests start every program: it ends with the test, however the test ends.
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    args.insert(args.begin(), BOXSIM_EXECUTABLE);
    pid = guitest::StartChild(args, "", fds[1]);
    ::close(fds[1]);
    out = fds[0];
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      guitest::Reap(pid);
    }
    if (out >= 0) ::close(out);
  }
  std::string Line(int timeoutMs) {
    std::string line;
    char c;
    pollfd p{out, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0 && ::read(out, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  int Stop() {
    int status = -1;
    ::kill(pid, SIGTERM);
    status = guitest::Reap(pid);
    pid = -1;
    return status;
  }
};

// The port the front end names in its first line, 0 when it names none.
unsigned TcpPort(Child& child) {
  const std::string first = child.Line(10'000);
  unsigned port = 0;
  return std::sscanf(first.c_str(), "tcp 127.0.0.1:%u", &port) == 1 ? port : 0;
}

int ConnectLoopback(unsigned port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends a request and reads the answer: `size` bytes, or with 0 a whole data frame.
Bytes Ask(int fd, const Bytes& request, std::size_t size = 0) {
  if (::send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) return {};
  Bytes answer;
  const auto take = [&](std::size_t n) {
    const std::size_t have = answer.size();
    answer.resize(have + n);
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 5000) == 1 &&
           ::recv(fd, answer.data() + have, n, MSG_WAITALL) == static_cast<ssize_t>(n);
  };
  if (size > 0) return take(size) ? answer : Bytes{};
  if (!take(3) || !take(answer[2])) return {};
  return answer;
}

TEST(BoxsimCommand, ServesTcpOnLoopbackUntilTerminated) {
  Child child({"--tcp", "0"});
  ASSERT_GT(child.pid, 0);
  const unsigned port = TcpPort(child);
  ASSERT_NE(port, 0u);

  const int fd = ConnectLoopback(port);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Ask(fd, LinkRequest(), 2), kAckCC);
  // The request shows in the trace.
  EXPECT_NE(child.Line(5000).find("link"), std::string::npos);
  ::close(fd);

  const int status = child.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What the box answers to the reads the editor starts with, as the editor reads it: every module's
// words and the first list's mode names.
struct ReadBack {
  std::vector<Block> modules;
  std::vector<Bytes> names;
};

ReadBack ReadBackOver(int fd) {
  ReadBack r;
  for (int m = 0; m < kModuleCount; ++m) {
    const Bytes frame = Ask(fd, ReadModuleRequest(m));
    Block words;
    for (std::size_t i = 6; i + 2 < frame.size(); i += 2)
      words.push_back(static_cast<std::int16_t>(frame[i] | (frame[i + 1] << 8)));
    r.modules.push_back(words);
  }
  for (int i = 0; i < kModeCount; ++i) {
    const Bytes frame = Ask(fd, ReadNameRequest(0, i));
    r.names.push_back(frame.size() > 7 ? Bytes(frame.begin() + 6, frame.end() - 1) : Bytes{});
  }
  return r;
}

bool AllZero(const Block& words) {
  return std::all_of(words.begin(), words.end(), [](std::int16_t w) { return w == 0; });
}

TEST(BoxsimCommand, TheDemoBoxHoldsWhatANewBoxHoldsAndTheTestBoxStartsEmpty) {
  constexpr int kVolumeModule = 25;
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "--demo" : "default");
    std::vector<std::string> args = {"--tcp", "0", "--quiet"};
    if (demo) args.push_back("--demo");
    Child child(args);
    const unsigned port = TcpPort(child);
    ASSERT_NE(port, 0u);
    const int fd = ConnectLoopback(port);
    ASSERT_GE(fd, 0);
    const ReadBack box = ReadBackOver(fd);
    ::close(fd);
    ASSERT_EQ(box.modules.size(), static_cast<std::size_t>(kModuleCount));
    for (int m = 0; m < kModuleCount; ++m) {
      ASSERT_EQ(box.modules[m].size(), static_cast<std::size_t>(ModuleWords(m))) << "module " << m;
      // Every module has values to show; the tests' box starts from zero, as they expect.
      EXPECT_EQ(AllZero(box.modules[m]), !demo) << "module " << m;
    }
    // Mic, music and effect: working and start volumes above zero and under their maxima.
    const Block& volumes = box.modules[kVolumeModule];
    for (int v = 0; demo && v < 3; ++v) {
      EXPECT_GT(volumes[v], 0) << v;
      EXPECT_LT(volumes[v], volumes[3 + v]) << v;
      EXPECT_GT(volumes[6 + v], 0) << v;
      EXPECT_LE(volumes[6 + v], volumes[3 + v]) << v;
    }
    for (const Bytes& name : box.names) {
      ASSERT_EQ(name.size(), static_cast<std::size_t>(kNameBytes));
      EXPECT_NE(name, Bytes(kNameBytes, 0x20));
    }
  }
}

TEST(BoxsimCommand, RefusesBadArguments) {
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"--tcp", "70000"}, {"--bogus"}}) {
    Child child(args);
    int status = -1;
    ::waitpid(child.pid, &status, 0);
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  }
}

}  // namespace
}  // namespace boxsim
