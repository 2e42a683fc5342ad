// What the tests start beside themselves: the X server of a test keeps its state between clients,
// so that the client after its readiness probe is never turned away; and a test program that is
// interrupted or killed leaves none of the programs it started running.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/gui/process.h"

// After the test framework: Xlib's macros would rename its words.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;
using guitest::FindProgram;
using guitest::XvfbServer;

// A server resets when its last client leaves (its root window's properties go) and refuses clients
// while it does. Each round a client marks the root window and leaves, and the next one comes a
// moment later: every one is taken and finds the mark.
TEST(TheServerOfATest, KeepsItsStateAndTakesTheNextClientWhenTheLastLeaves) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start or took no client";
  const std::string name = server.Display();
  int refused = 0, lost = 0;
  for (long round = 1; round <= 40; ++round) {
    Display* first = XOpenDisplay(name.c_str());
    ASSERT_NE(first, nullptr) << "round " << round;
    const Atom mark = XInternAtom(first, "ZORBEL_TEST_MARK", False);
    XChangeProperty(first, DefaultRootWindow(first), mark, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&round), 1);
    XSync(first, False);
    XCloseDisplay(first);
    // Time for the server to see the client go; not a bound on anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Display* next = nullptr;
    for (int attempt = 0; attempt < 100 && !(next = XOpenDisplay(name.c_str())); ++attempt) {
      ++refused;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(next, nullptr) << "round " << round << ": the display took no client";
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom again = XInternAtom(next, "ZORBEL_TEST_MARK", False);
    const bool read = XGetWindowProperty(next, DefaultRootWindow(next), again, 0, 1, False, XA_INTEGER, &type,
                                         &format, &items, &after, &data) == Success;
    if (!read || items != 1 || format != 32 || *reinterpret_cast<long*>(data) != round) ++lost;
    if (data) XFree(data);
    XCloseDisplay(next);
  }
  EXPECT_EQ(refused, 0) << "clients turned away";
  EXPECT_EQ(lost, 0) << "rounds whose mark was gone";
}

// A file as it is now: its device, inode and change time; all zero when there is none.
std::array<long, 4> FileNow(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {static_cast<long>(st.st_dev), static_cast<long>(st.st_ino), st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

// A test program ended by SIGINT (Ctrl+C), SIGTERM (a runner's cancel), SIGHUP (a closed terminal)
// or SIGKILL takes along its X server, the program it started, and the shell command it waits in:
// the signal reaches the test program alone, as a supervisor sends it. This process takes in what
// the test program leaves (a subreaper), so that every one of them can be seen to end. The X server
// it kills leaves no socket file behind where the test program lives to remove it (before SIGKILL,
// which nothing outlives to clean up after, this process removes it).
TEST(ATestProgram, EndedByASignalLeavesNoProgramItStartedRunning) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const int signo : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(::sigabbrev_np(signo));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t spawner = guitest::StartChild({ZORBEL_TEST_SPAWNER}, "", fds[1]);
    ::close(fds[1]);
    ASSERT_GT(spawner, 0);
    // Its children, by what they are; the command comes last.
    std::map<std::string, pid_t> started;
    int display = -1;
    std::string text;
    const auto until = std::chrono::steady_clock::now() + 240s;
    while (!started.count("command") && std::chrono::steady_clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      char buffer[256];
      ssize_t n = 0;
      if (::poll(&p, 1, 1000) <= 0 || (n = ::read(fds[0], buffer, sizeof buffer)) <= 0) continue;
      text.append(buffer, static_cast<size_t>(n));
      // Whole lines only; among them what the X server says on the way.
      for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        char what[16] = "";
        pid_t pid = 0;
        if (std::sscanf(text.c_str() + from, "%15s %d", what, &pid) == 2 && pid > 0) started[what] = pid;
        std::sscanf(text.c_str() + from, "display :%d", &display);
      }
    }
    ::close(fds[0]);
    EXPECT_TRUE(started.count("command") && started.count("program")) << "it said: " << text;
    if (!FindProgram("Xvfb").empty()) {
      EXPECT_TRUE(started.count("server")) << "it said: " << text;
    }
    for (const auto& [what, pid] : started) EXPECT_EQ(::kill(pid, 0), 0) << what << " runs before the signal";
    // The server's socket as it is: the socket of a server started later on that display is another.
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    const std::array<long, 4> serverSocket = FileNow(socket);
    if (display >= 0) {
      EXPECT_NE(serverSocket, (std::array<long, 4>{})) << socket << " is there before the signal";
      if (signo == SIGKILL) guitest::RemoveXServerSocket(display);
    }

    ASSERT_EQ(::kill(spawner, signo), 0);
    int status = 0;
    ASSERT_TRUE(guitest::WaitFor(120s, [&] { return ::waitpid(spawner, &status, WNOHANG) == spawner; }))
        << "the test program runs on";
    guitest::ForgetChild(spawner);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << "it ended otherwise: " << status;
    if (display >= 0) {
      EXPECT_NE(FileNow(socket), serverSocket) << socket << " is left";
    }

    // Each is gone: reaped by the test program, or ended and taken in by this process.
    std::map<std::string, pid_t> left = started;
    guitest::WaitFor(120s, [&] {
      for (auto at = left.begin(); at != left.end();) {
        const pid_t reaped = ::waitpid(at->second, nullptr, WNOHANG);
        const bool gone =
            reaped == at->second || (reaped < 0 && !guitest::Exists("/proc/" + std::to_string(at->second)));
        at = gone ? left.erase(at) : std::next(at);
      }
      return left.empty();
    });
    for (const auto& [what, pid] : left) {
      ADD_FAILURE() << "the " << what << " runs on";
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
}

}  // namespace
