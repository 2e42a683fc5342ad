// The real program on an Xvfb display of its own, started and used from outside: its window and
// its parts, the title strip's close button, a second copy, and a session with the simulated box
// on the program's default address.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/gui/process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using guitest::Exists;
using guitest::FindProgram;
using guitest::ReadFile;
using guitest::Shell;
using guitest::Spawn;
using guitest::WaitFor;
using guitest::XvfbServer;

// The exit code, or -1 when the program did not end in time (it is then killed unless told not to).
int WaitExit(pid_t pid, std::chrono::milliseconds timeout, bool killLate = true) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(20ms);
  }
  if (!killLate) return -1;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// One pixel of a screenshot saved as binary PPM.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
  unsigned Rgb(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (static_cast<unsigned char>(pixels[i]) << 16) | (static_cast<unsigned char>(pixels[i + 1]) << 8) |
           static_cast<unsigned char>(pixels[i + 2]);
  }
};

class ProgramOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("Xvfb").empty() || FindProgram("xdotool").empty() || FindProgram("xwd").empty())
      GTEST_SKIP() << "Xvfb, xdotool or xwd is missing";
    ASSERT_TRUE(xvfb.Start("1280x720x24")) << "set-up, X server: Xvfb did not start or took no client";
    display = xvfb.Display();
    ::setenv("DISPLAY", display.c_str(), 1);
    // The single-instance lock and the program's files stay inside this test.
    home = fs::path(ZORBEL_TEST_OUTPUT) / ("appgui-" + std::to_string(::getpid()));
    fs::create_directories(home / "run");
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
  }
  void TearDown() override {
    for (pid_t pid : programs) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    xvfb.Stop();
    if (!home.empty()) fs::remove_all(home);
  }

  // Starts the program (`args`, output to `out`) and waits until it has made its first window; -1
  // with `trouble` set when it made none.
  pid_t StartProgram(const std::vector<std::string>& args = {ZORBEL_EXECUTABLE},
                     const std::string& out = "") {
    const pid_t pid =
        guitest::StartOnDisplay(args, out.empty() ? (home / "zorbel.log").string() : out, display, &trouble);
    if (pid > 0) programs.push_back(pid);
    return pid;
  }
  void Forget(pid_t pid) { std::erase(programs, pid); }

  // The id of the visible window of that program with this exact title, "" when there is none.
  // A search that does not come back (seen on a crowded machine) counts as none found yet.
  std::string WindowNamed(const std::string& title, pid_t pid) {
    return Shell("timeout --foreground 20 xdotool search --onlyvisible --pid " + std::to_string(pid) +
                 " --name '^" + title + "$' 2>/dev/null | head -1");
  }

  // What a window that never came leaves to go on: the program's log, what each of its threads
  // waits in, and the windows it has made, shown or not.
  std::string WhyNoWindow(pid_t pid) {
    const std::string p = std::to_string(pid);
    const bool displayTakes = guitest::DisplayTakesClients(display);
    return "log:\n" + ReadFile(home / "zorbel.log") + "\ndisplay " + display +
           (displayTakes ? " takes clients" : " takes no client") + "\n" + guitest::ThreadsOf(pid) +
           "\nits windows:\n" +
           Shell(
               "for w in $(timeout --foreground 20 xdotool search --pid " + p +
               " 2>/dev/null); do echo \"$w $(timeout --foreground 5 xdotool getwindowname $w 2>&1)\"; done");
  }

  bool SaveScreen(const std::string& out, Picture* picture = nullptr) {
    const std::string ppm = (home / "screen.ppm").string();
    // Eight bits per sample whatever depth xwdtopnm picks.
    const std::string grab =
        "xwd -root -silent -display " + display + " | xwdtopnm 2>/dev/null | pamdepth 255 > " + ppm;
    if (guitest::RunShell(grab) != 0) return false;
    guitest::RunShell("pnmtopng < " + ppm + " > " + out + " 2>/dev/null");
    if (picture) {
      std::ifstream in(ppm, std::ios::binary);
      std::string magic;
      int maxval = 0;
      in >> magic >> picture->width >> picture->height >> maxval;
      in.get();
      picture->pixels.assign(static_cast<size_t>(picture->width) * picture->height * 3, '\0');
      in.read(picture->pixels.data(), static_cast<std::streamsize>(picture->pixels.size()));
      if (magic != "P6" || maxval != 255 || !in) return false;
    }
    return Exists(out);
  }

  std::string display;
  std::string trouble;  // StartProgram
  XvfbServer xvfb;
  fs::path home;
  std::vector<pid_t> programs;
};

constexpr const char* kTitle = "Zorbel Editor";

TEST_F(ProgramOnXvfb, OpensItsWindowWithEveryPartAndClosesCleanlyFromTheTitleStrip) {
  const pid_t pid = StartProgram();
  ASSERT_GT(pid, 0) << trouble;
  std::string window;
  // A bound for a window that never comes, not a speed goal: the sanitizer build on a loaded
  // machine has taken over 20 s, and once over 90 s beside a full build and two test runs.
  ASSERT_TRUE(WaitFor(240s, [&] { return !(window = WindowNamed(kTitle, pid)).empty(); }))
      << WhyNoWindow(pid);
  // The window opens centred on the screen (the work area of a server without a window manager),
  // and its parts are read where they lie in it.
  const std::string geometry = Shell("xdotool getwindowgeometry " + window);
  int left = -1, top = -1;
  const size_t position = geometry.find("Position: ");
  ASSERT_NE(position, std::string::npos) << geometry;
  ASSERT_EQ(std::sscanf(geometry.c_str() + position, "Position: %d,%d", &left, &top), 2) << geometry;
  EXPECT_EQ(left, (1280 - 1200) / 2) << geometry;
  EXPECT_EQ(top, (720 - 607) / 2) << geometry;
  EXPECT_NE(geometry.find("Geometry: 1200x607"), std::string::npos) << geometry;
  Picture screen;
  auto in = [&](int x, int y) { return screen.Rgb(left + x, top + y); };
  // The pages come 200 ms after the window, later on a loaded machine or in the sanitizer build:
  // the picture is taken again until the title strip, the volume panel and the graph are on the screen.
  const std::string picture = std::string(ZORBEL_TEST_OUTPUT) + "/program-window.png";
  WaitFor(
      20s,
      [&] {
        return SaveScreen(picture, &screen) && screen.width >= 1280 && in(300, 5) == 0x233D4Eu &&
               in(1100, 300) != 0u && in(500, 420) != in(500, 200);
      },
      200ms);
  ASSERT_GE(screen.width, 1280);
  EXPECT_EQ(in(300, 5), 0x233D4Eu);       // title strip
  EXPECT_NE(in(1100, 300), 0u);           // volume panel inside the window
  EXPECT_NE(in(500, 420), in(500, 200));  // the graph differs from the page above it
  EXPECT_EQ(in(1210, 300), 0u);           // nothing right of 1200 x 607
  EXPECT_EQ(in(600, 617), 0u);            // nor below it

  // Peak memory with the window up.
  const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("VmHWM:");
  ASSERT_NE(at, std::string::npos);
  const long peakKb = std::strtol(status.c_str() + at + 6, nullptr, 10);
  RecordProperty("PeakResidentKb", static_cast<int>(peakKb));
  std::printf("peak resident memory with the window up: %ld kB\n", peakKb);
#if !defined(ZORBEL_ASAN)
  EXPECT_LT(peakKb, 40 * 1024);
#endif

  // The close button at the right end of the title strip. While the connection search runs (from
  // about a second after start until it gives up) the window takes no clicks, as behind any modal
  // window, so the click is repeated until the program ends.
  int code = -1;
  for (int attempt = 0; attempt < 60 && code == -1; ++attempt) {
    Shell("xdotool mousemove --window " + window + " 1177 15 click 1 2>/dev/null");
    code = WaitExit(pid, 1s, /*killLate=*/false);
  }
  if (code == -1) code = WaitExit(pid, 1ms);
  Forget(pid);
  EXPECT_EQ(code, 0) << ReadFile(home / "zorbel.log");
  EXPECT_EQ(ReadFile(home / "zorbel.log").find("ERROR: AddressSanitizer"), std::string::npos);
  EXPECT_EQ(ReadFile(home / "zorbel.log").find("runtime error"), std::string::npos);
}

// A display that cannot be opened is said on the program's output and in its log, and the program
// ends: it never runs on with no window, holding the single-instance lock that keeps every later
// start from opening one. (Not the display of a server just stopped: a test beside this one may
// start its own server on that number at once.)
TEST_F(ProgramOnXvfb, WithoutItsDisplayItSaysSoAndEnds) {
  xvfb.Stop();
  display = ":59999";
  ::setenv("DISPLAY", display.c_str(), 1);
  const pid_t pid = Spawn({ZORBEL_EXECUTABLE}, (home / "zorbel.log").string());
  ASSERT_GT(pid, 0);
  programs.push_back(pid);
  EXPECT_EQ(WaitExit(pid, 120s), 3) << ReadFile(home / "zorbel.log");
  Forget(pid);
  const std::string said = ReadFile(home / "zorbel.log");
  EXPECT_NE(said.find("cannot open the display " + display), std::string::npos) << said;
  EXPECT_NE(ReadFile(home / "state/zorbel/zorbel.log").find("no display to show the window on"),
            std::string::npos);
}

// Where no session bus runs (no DBUS_SESSION_BUS_ADDRESS, no bus in XDG_RUNTIME_DIR), the start
// launches none: libdbus would fork the program, whose font thread already runs, to start
// dbus-launch, and a child forked from a threaded process can hang before it runs it, and the start
// with it. A dbus-launch of the test's own on the PATH notes whether anything ran it.
TEST_F(ProgramOnXvfb, WithNoSessionBusTheStartLaunchesNone) {
  const fs::path bin = home / "bin", ran = home / "dbus-launch-ran";
  fs::create_directories(bin);
  {
    std::ofstream script(bin / "dbus-launch");
    script << "#!/bin/sh\ntouch '" << ran.string() << "'\nexit 1\n";
  }
  fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  const pid_t pid = StartProgram();
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_GT(pid, 0) << trouble;
  ASSERT_TRUE(WaitFor(120s, [&] { return !WindowNamed(kTitle, pid).empty(); })) << WhyNoWindow(pid);
  EXPECT_FALSE(Exists(ran)) << "the start ran dbus-launch";
}

TEST_F(ProgramOnXvfb, ASecondCopyShowsAlreadyRunningAndEnds) {
  // Every wait ends at its event; the bounds are only there so that a program that never gets there
  // fails the test instead of hanging it, and are far above a start-up on a heavily loaded machine.
  const pid_t first = StartProgram();
  ASSERT_GT(first, 0) << trouble;
  ASSERT_TRUE(WaitFor(120s, [&] { return !WindowNamed(kTitle, first).empty(); })) << WhyNoWindow(first);
  const pid_t second = StartProgram({ZORBEL_EXECUTABLE}, (home / "second.log").string());
  ASSERT_GT(second, 0) << trouble;
  std::string box;
  ASSERT_TRUE(WaitFor(120s, [&] { return !(box = WindowNamed("提示", second)).empty(); }))
      << ReadFile(home / "second.log");
  SaveScreen(std::string(ZORBEL_TEST_OUTPUT) + "/program-second-copy.png");
  // The box is on the screen before its key handling runs on a loaded machine, so a key that came
  // too early is pressed again until the program ends.
  int code = -1;
  const auto until = std::chrono::steady_clock::now() + 120s;
  while (code == -1 && std::chrono::steady_clock::now() < until) {
    Shell("xdotool key --window " + box + " Return 2>/dev/null");
    code = WaitExit(second, 1s, /*killLate=*/false);
  }
  if (code == -1) code = WaitExit(second, 1ms);
  Forget(second);
  EXPECT_EQ(code, 0) << ReadFile(home / "second.log");
  EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0);  // the first copy runs on

  // Both copies write the one log file of the user's state folder: each line names its copy, and
  // the second's lines are there under its own name.
  const std::string shared = ReadFile(home / "state/zorbel/zorbel.log");
  const std::string firstName = " zorbel[" + std::to_string(first) + "]: ";
  const std::string secondName = " zorbel[" + std::to_string(second) + "]: ";
  EXPECT_NE(shared.find(firstName + "started\n"), std::string::npos) << shared;
  EXPECT_NE(shared.find(secondName + "started\n"), std::string::npos) << shared;
  std::istringstream lines(shared);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.find(firstName) != std::string::npos || line.find(secondName) != std::string::npos)
        << line;
}

// A log the program cannot write never keeps it from starting: one already past the file-size limit
// (ulimit -f 10, 20 kB of log) and a FIFO in its place each leave the log out with one line on the
// standard error, and the window opens.
TEST_F(ProgramOnXvfb, StartsWhateverStandsWhereItsLogFileGoes) {
  const fs::path log = home / "state" / "zorbel" / "zorbel.log";
  fs::create_directories(log.parent_path());
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"a log past the file-size limit", [&] { std::ofstream(log) << std::string(20 * 1024, 'x') << "\n"; },
       "File too large"},
      {"a FIFO", [&] { ::mkfifo(log.c_str(), 0644); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(log);
    c.make();
    const std::string out = (home / "limited.log").string();
    const pid_t pid =
        StartProgram({"/bin/sh", "-c", std::string("ulimit -f 10; exec ") + ZORBEL_EXECUTABLE}, out);
    ASSERT_GT(pid, 0) << trouble;
    bool ended = false;
    ASSERT_TRUE(WaitFor(240s, [&] {
      ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
      return ended || !WindowNamed(kTitle, pid).empty();
    })) << WhyNoWindow(pid);
    if (ended) Forget(pid);
    ASSERT_FALSE(ended) << "it ended: " << ReadFile(out);
    const std::string said = ReadFile(out);
    const std::string leftOut = "zorbel: the log cannot be written to ";
    EXPECT_NE(said.find(leftOut + log.string() + ": " + c.reason + "\n"), std::string::npos) << said;
    EXPECT_EQ(said.find(leftOut), said.rfind(leftOut)) << "one line only: " << said;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    Forget(pid);
  }
}

// With the simulated box on 127.0.0.1:8899, as scripts/run.sh --demo starts it, the program finds it
// over TCP and reads it back; also when the box takes 600 ms for each answer.
class DemoSession : public ProgramOnXvfb, public ::testing::WithParamInterface<int> {};

TEST_P(DemoSession, FindsTheSimulatedBoxOverTcpAndReadsItBack) {
  const int latency = GetParam();
  const std::string boxLog = (home / "boxsim.log").string();
  const pid_t boxsim =
      Spawn({BOXSIM_EXECUTABLE, "--tcp", "8899", "--latency", std::to_string(latency)}, boxLog);
  ASSERT_GT(boxsim, 0);
  programs.push_back(boxsim);
  if (!WaitFor(5s, [&] { return ReadFile(boxLog).find("tcp 127.0.0.1:8899") != std::string::npos; }))
    GTEST_SKIP() << "port 8899 is taken: " << ReadFile(boxLog);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = StartProgram();
  ASSERT_GT(pid, 0) << trouble;
  // The last request of the read-back is hidden system item 34; the program is linked after its answer.
  ASSERT_TRUE(WaitFor(150s, [&] { return ReadFile(boxLog).find("F5 C0 04 B0 1E 22") != std::string::npos; }))
      << ReadFile(boxLog);
  const auto readBack = std::chrono::steady_clock::now() - start;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(readBack).count();
  RecordProperty("MillisecondsToReadBack", static_cast<int>(ms));
  std::printf("start to the end of the read-back: %lld ms\n", static_cast<long long>(ms));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000 + latency));
  const std::string log = ReadFile(boxLog);
  EXPECT_NE(log.find("tcp    link"), std::string::npos);
  EXPECT_EQ(log.find("param-write"), std::string::npos);  // nothing written that the user did not edit
  SaveScreen(std::string(ZORBEL_TEST_OUTPUT) + "/program-demo-" + std::to_string(latency) + "ms.png");
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);
}

INSTANTIATE_TEST_SUITE_P(Latency, DemoSession, ::testing::Values(0, 600),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
