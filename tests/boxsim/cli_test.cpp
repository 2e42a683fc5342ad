#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/boxsim/wire.h"

namespace boxsim {
namespace {

// Runs the front end with `args`; its standard output comes through `out`.
struct Child {
  pid_t pid = -1;
  int out = -1;

  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(BOXSIM_EXECUTABLE));
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execv(BOXSIM_EXECUTABLE, argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out = fds[0];
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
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
    ::waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

TEST(BoxsimCommand, ServesTcpOnLoopbackUntilTerminated) {
  Child child({"--tcp", "0"});
  ASSERT_GT(child.pid, 0);
  const std::string first = child.Line(10'000);
  unsigned port = 0;
  ASSERT_EQ(std::sscanf(first.c_str(), "tcp 127.0.0.1:%u", &port), 1) << first;

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const Bytes link = LinkRequest();
  ASSERT_EQ(::send(fd, link.data(), link.size(), 0), static_cast<ssize_t>(link.size()));
  std::uint8_t answer[2] = {};
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);
  ASSERT_EQ(::recv(fd, answer, 2, MSG_WAITALL), 2);
  EXPECT_EQ(answer[0], 0xEE);
  EXPECT_EQ(answer[1], 0xCC);
  // The request shows in the trace.
  EXPECT_NE(child.Line(5000).find("link"), std::string::npos);
  ::close(fd);

  const int status = child.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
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
