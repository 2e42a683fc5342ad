// Test helpers for programs run beside a test: finding them, starting them, and an Xvfb server.
#pragma once

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace guitest {

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

inline std::string FindProgram(const char* name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string p = std::string(dir) + "/" + name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

// ---- the processes a test starts ----------------------------------------------------------------
//
// A test program that is interrupted or killed takes every program it started with it. Each runs in
// a process group of its own (what it starts in turn goes with it), is remembered here, and gets
// SIGKILL when the thread that started it ends (start them from the main thread, which lives as long
// as the test). On SIGINT, SIGTERM or SIGHUP the test program kills those groups, reaps them, and
// then ends by the signal as it would have without them.

constexpr int kChildSlots = 256;

inline std::atomic<pid_t>* ChildSlots() {
  static std::atomic<pid_t> slots[kChildSlots];
  return slots;
}

// Beside each slot, the display number + 1 of the X server it holds (0: not a server).
inline std::atomic<int>* ChildDisplays() {
  static std::atomic<int> displays[kChildSlots];
  return displays;
}

// Writes `head`, the decimal digits of `number` (not negative) and `tail` into `path`, which has
// room for them. Safe in a signal handler.
inline void NumberedPath(char* path, const char* head, long number, const char* tail) {
  while (*head) *path++ = *head++;
  char digits[20];
  int n = 0;
  do digits[n++] = static_cast<char>('0' + number % 10);
  while ((number /= 10) > 0 && n < 20);
  while (n > 0) *path++ = digits[--n];
  while (*tail) *path++ = *tail++;
  *path = '\0';
}

// Removes the socket file of the X server of `display`, which a killed server leaves behind. Call it
// while the server runs: no other server takes a display whose abstract socket is bound, so until
// it ends the file is its own. Safe in a signal handler.
inline void RemoveXServerSocket(int display) {
  char path[64];
  NumberedPath(path, "/tmp/.X11-unix/X", display, "");
  ::unlink(path);
}

// Whether `pid` is a child of this process (running or not yet reaped): a number freed and taken by
// another program is never signalled. Safe in a signal handler.
inline bool IsOwnChild(pid_t pid) {
  if (pid <= 0) return false;
  char path[32];
  NumberedPath(path, "/proc/", pid, "/stat");
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char stat[512];
  const ssize_t got = ::read(fd, stat, sizeof stat - 1);
  ::close(fd);
  if (got <= 0) return false;
  // "pid (name) state ppid ...": the name may hold anything, so the fields count from its last ')'.
  int close = -1;
  for (int i = 0; i < got; ++i)
    if (stat[i] == ')') close = i;
  if (close < 0 || close + 4 >= got) return false;
  pid_t parent = 0;
  for (int i = close + 4; i < got && stat[i] >= '0' && stat[i] <= '9'; ++i)
    parent = parent * 10 + (stat[i] - '0');
  return parent == ::getpid();
}

// Kills every process group this process started that is still its own, and reaps their leaders.
// An X server's socket goes first.
inline void KillChildren() {
  pid_t killed[kChildSlots];
  int count = 0;
  for (int i = 0; i < kChildSlots; ++i) {
    const pid_t pid = ChildSlots()[i].load();
    if (pid <= 0 || !IsOwnChild(pid)) continue;
    if (const int display = ChildDisplays()[i].load() - 1; display >= 0) RemoveXServerSocket(display);
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    killed[count++] = pid;
  }
  for (int i = 0; i < count; ++i) ::waitpid(killed[i], nullptr, 0);
}

inline void EndWithChildren(int signo) {
  KillChildren();
  // The handler was reset on entry: the signal, raised again, ends the program once this returns.
  ::raise(signo);
}

// Installs the handler for the signals that end a test run, where they would end the program (one
// that ignores SIGHUP, under nohup, goes on ignoring it).
inline void EndChildrenWithTheTest() {
  static const bool installed = [] {
    for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction now {};
      if (::sigaction(signo, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
      struct sigaction handler {};
      handler.sa_handler = EndWithChildren;
      sigemptyset(&handler.sa_mask);
      handler.sa_flags = SA_RESETHAND | SA_RESTART;
      ::sigaction(signo, &handler, nullptr);
    }
    return true;
  }();
  (void)installed;
}

inline void TrackChild(pid_t pid) {
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kChildSlots; ++i) {
      pid_t was = ChildSlots()[i].load();
      // First a free slot, then one whose program is gone.
      if ((pass == 0 ? was == 0 : !IsOwnChild(was)) && ChildSlots()[i].compare_exchange_strong(was, pid)) {
        ChildDisplays()[i].store(0);
        return;
      }
    }
}

// Notes that the child `pid` is the X server of `display`, so that a kill of it removes its socket.
inline void NoteXServer(pid_t pid, int display) {
  for (int i = 0; i < kChildSlots; ++i)
    if (ChildSlots()[i].load() == pid) ChildDisplays()[i].store(display + 1);
}

inline void ForgetChild(pid_t pid) {
  for (int i = 0; i < kChildSlots; ++i) {
    pid_t was = pid;
    if (ChildSlots()[i].compare_exchange_strong(was, 0)) ChildDisplays()[i].store(0);
  }
}

// Starts `args` (a path and its arguments) in a process group of its own. Its standard input reads
// nothing; its standard output and error go to the file `out` when given, else its standard output
// to `stdoutFd` and its standard error to `stderrFd` where they are not -1; the rest where the
// test's go. -1 when it could not start.
inline pid_t StartChild(const std::vector<std::string>& args, const std::string& out = "", int stdoutFd = -1,
                        int stderrFd = -1) {
  if (args.empty()) return -1;
  EndChildrenWithTheTest();
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  // Between fork and exec the child makes only calls that are safe in a child of a threaded program.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the test ended before the signal was set
    ::setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in > 0) {
      ::dup2(in, 0);
      ::close(in);
    }
    if (!out.empty()) {
      const int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (to < 0) ::_exit(127);
      ::dup2(to, 1);
      ::dup2(to, 2);
      if (to > 2) ::close(to);
    } else {
      if (stdoutFd >= 0) ::dup2(stdoutFd, 1);
      if (stderrFd >= 0) ::dup2(stderrFd, 2);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return -1;
  ::setpgid(pid, pid);  // here too, so that the group is there before the child has run
  TrackChild(pid);
  return pid;
}

// Starts a program; its standard output and error go to `out` when given.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& out = "") {
  return StartChild(args, out);
}

// Waits for a child started by StartChild to end; its wait status, -1 when there was none.
inline int Reap(pid_t pid) {
  int status = -1;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      status = -1;
      break;
    }
  ForgetChild(pid);
  return status;
}

// Runs a shell command to its end, as std::system does but as a child of the test's kind (the test
// does not ignore SIGINT meanwhile): its wait status, -1 when it could not run.
inline int RunShell(const std::string& command) {
  const pid_t pid = StartChild({"/bin/sh", "-c", command});
  return pid < 0 ? -1 : Reap(pid);
}

// The standard output of a shell command, without its trailing line ends and spaces.
inline std::string Shell(const std::string& command) {
  std::string result;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = StartChild({"/bin/sh", "-c", command}, "", fds[1]);
  ::close(fds[1]);
  char buffer[256];
  ssize_t n;
  while (pid > 0 && ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) result.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  if (pid > 0) Reap(pid);
  while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) result.pop_back();
  return result;
}

// The standard output of the program `args` (a path, or a name FindProgram finds, and its
// arguments; no shell between), without its trailing line ends and spaces; its standard error is dropped.
// `status` gets its wait status, -1 when it could not start or was still running after `timeout`
// (a search that never came back, seen on a crowded machine), which ends it. A shell and a
// `timeout` around each of the many look-ups a scenario polls with cost more than the look-up.
inline std::string Output(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                          int* status = nullptr) {
  if (status) *status = -1;
  std::string result;
  std::vector<std::string> command = args;
  if (!command.empty() && command[0].find('/') == std::string::npos) {
    command[0] = FindProgram(command[0].c_str());
    if (command[0].empty()) return result;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return result;
  const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = StartChild(command, "", fds[1], none);
  ::close(fds[1]);
  if (none >= 0) ::close(none);
  const auto until = std::chrono::steady_clock::now() + timeout;
  bool late = false;
  while (pid > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd in{fds[0], POLLIN, 0};
    const int ready = left.count() > 0 ? ::poll(&in, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      late = true;
      ::kill(-pid, SIGKILL);
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  if (pid > 0) {
    const int ended = Reap(pid);
    if (status && !late) *status = ended;
  }
  if (late) result.clear();
  while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) result.pop_back();
  return result;
}

// Whether a client can open `display` now (xdpyinfo, given a while: a search that hangs says no).
inline bool DisplayTakesClients(const std::string& display) {
  int status = -1;
  Output({"xdpyinfo", "-display", display}, std::chrono::seconds(20), &status);
  return status == 0;
}

// What each thread of process `pid` waits in, and (where gdb is installed) its stack: for the
// message of a test whose program never got where it should.
inline std::string ThreadsOf(pid_t pid) {
  const std::string p = std::to_string(pid);
  return "threads (state, wait):\n" + Shell("ps -L -o stat=,wchan:32= -p " + p) + "\nstacks:\n" +
         Shell("command -v gdb >/dev/null && timeout --foreground 60 gdb -p " + p +
               " -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)'");
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whether a program's output says it could not open its display (the editor, openbox, metacity).
inline bool SaysDisplayRefused(const std::string& output) {
  for (const char* said :
       {"cannot open the display", "Failed to open the display", "Unable to open X display"})
    if (output.find(said) != std::string::npos) return true;
  return false;
}

// Starts a program that opens `display` (given in $DISPLAY), output to `out`, and waits until it has
// made a window of its own: the pid, or -1 with `trouble` saying which step failed and what the
// program said. It is started only on a display that takes clients, and started again, up to three
// times, when it ended saying it could not open a display that takes clients.
inline pid_t StartOnDisplay(const std::vector<std::string>& args, const std::string& out,
                            const std::string& display, std::string* trouble,
                            std::chrono::milliseconds timeout = std::chrono::seconds(240)) {
  const bool canLook = !FindProgram("xdotool").empty();
  for (int attempt = 1;; ++attempt) {
    if (!DisplayTakesClients(display)) {
      *trouble = "program start: the display " + display + " takes no client";
      return -1;
    }
    const pid_t pid = Spawn(args, out);
    if (pid <= 0) {
      *trouble = "program start: " + args.front() + " could not be started";
      return -1;
    }
    if (!canLook) return pid;
    const std::vector<std::string> search = {"env",   "DISPLAY=" + display, FindProgram("xdotool"), "search",
                                             "--pid", std::to_string(pid)};
    int status = 0;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      if ((ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
        ForgetChild(pid);
        break;
      }
      if (!Output(search, std::chrono::seconds(20)).empty()) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      *trouble = "program start: " + args.front() + " made no window on " + display + " in " +
                 std::to_string(timeout.count() / 1000) + " s; its threads:\n" + ThreadsOf(pid);
      ::kill(pid, SIGKILL);
      Reap(pid);
      return -1;
    }
    const std::string said = out.empty() ? std::string() : ReadFile(out);
    if (attempt < 3 && SaysDisplayRefused(said) && DisplayTakesClients(display)) continue;
    *trouble = "program start: " + args.front() + " ended (" +
               (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status))) +
               ") before it made a window, on its start " + std::to_string(attempt) + "; it said:\n" + said;
    return -1;
  }
}

// Whether OwnNetwork has moved this process to a network of its own.
inline bool& InOwnNetwork() {
  static bool moved = false;
  return moved;
}

// Moves this process, and every thread and program it starts from then on, into a network of its
// own in which only loopback is up, so that a server on a fixed port (the program's default
// 127.0.0.1:8899) never meets another test's. Call it before the first thread starts. Only root may,
// and a system may refuse even root: then it returns false and the process stays on the machine's
// network, where the test runner keeps such tests apart (ZORBEL_FIXED_PORT_LOCK in
// tests/CMakeLists.txt).
inline bool OwnNetwork() {
  static const bool own = [] {
    const int before = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (before < 0) return false;
    if (::unshare(CLONE_NEWNET) != 0) {
      ::close(before);
      return false;
    }
    bool up = false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
      ifreq lo{};
      std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
      if (::ioctl(fd, SIOCGIFFLAGS, &lo) == 0) {
        lo.ifr_flags = static_cast<short>(lo.ifr_flags | IFF_UP);
        up = ::ioctl(fd, SIOCSIFFLAGS, &lo) == 0;
      }
      ::close(fd);
    }
    // A network without loopback is worse than the shared one: back to where the process was.
    if (!up && ::setns(before, CLONE_NEWNET) != 0) std::perror("setns");
    ::close(before);
    if (!up) std::fprintf(stderr, "no network of its own: on the machine's loopback\n");
    InOwnNetwork() = up;
    return up;
  }();
  return own;
}

// Polls `done` every `poll` until it holds or `timeout` has passed; true when it held.
template <class Pred>
bool WaitFor(std::chrono::milliseconds timeout, Pred done,
             std::chrono::milliseconds poll = std::chrono::milliseconds(50)) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(poll);
  }
  return done();
}

// An Xvfb server on a display number it picks itself (-displayfd), so that tests running at the
// same time never end up on one another's server. A server picks the first number whose abstract
// socket is free, and each network has abstract sockets of its own: servers started inside networks
// of their own would all take :0, replace one another's socket file in /tmp/.X11-unix and compile
// their keyboard maps into one and the same file. So a server is started on the machine's network,
// before the test moves to its own (OwnNetwork), and the test's programs reach it by its socket file.
class XvfbServer {
 public:
  // `options`: more of the server's own, such as "-extension" "MIT-SHM" to leave one out.
  // A server that gives up while it sets up, before or just after it has named its display, is
  // started again: a start whose display takes no client is tried anew.
  bool Start(const std::string& screen = "1280x800x24", const std::vector<std::string>& options = {}) {
    if (InOwnNetwork()) {
      std::fprintf(stderr, "an X server is started before the test moves to a network of its own\n");
      return false;
    }
    for (int attempt = 0; attempt < 5; ++attempt)
      if (StartOnce(screen, options)) return true;
    return false;
  }
  void Stop() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      Reap(m_pid);
    }
    m_pid = -1;
  }
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return m_display; }
  pid_t Pid() const { return m_pid; }
  // A program the server is started through, with its arguments (as prlimit and its limits).
  std::vector<std::string> launcher;

 private:
  bool StartOnce(const std::string& screen, const std::vector<std::string>& options) {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // -noreset: a server resets when its last client leaves, and refuses clients while it does;
    // the first client is its readiness probe, whose leaving must not turn the next one away.
    std::vector<std::string> args = launcher;
    args.insert(args.end(), {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                             "tcp", "-noreset"});
    args.insert(args.end(), options.begin(), options.end());
    m_pid = Spawn(args);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      Stop();
      return false;
    }
    m_display = ":" + number;
    NoteXServer(m_pid, std::atoi(number.c_str()));
    if (!FindProgram("xdpyinfo").empty() && !Takes(m_display)) {
      Stop();
      return false;
    }
    return true;
  }

  // Whether the server of `display` runs and a client can open it, asked again for a while: a
  // server that has just named its display may still be setting up.
  bool Takes(const std::string& display) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        ForgetChild(m_pid);
        m_pid = -1;
        return false;
      }
      if (DisplayTakesClients(display)) return true;
      ::usleep(100'000);
    }
    return false;
  }

  pid_t m_pid = -1;
  std::string m_display;
};

}  // namespace guitest
