// Test helpers for tests on a real display: an Xvfb server of the test's own, programs run beside
// the test, and a message pump on real time.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/msg/msgqueue.h"
#include "platform/ui/wndtree.h"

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

inline pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// An Xvfb server on the first free display number from 90 on.
class XvfbServer {
 public:
  bool Start() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) return false;
    for (int n = 90; n < 140; ++n) {
      if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      m_display = ":" + std::to_string(n);
      m_pid = Spawn({xvfb, m_display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
      if (m_pid < 0) return false;
      for (int i = 0; i < 100; ++i) {
        if (Exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) break;  // lost a race for the number
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
  }
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// Runs the message loop for `ms` milliseconds of real time or until `done` holds.
template <class Pred>
void Pump(int ms, Pred done) {
  const std::uint64_t until = zorbel::Clock().NowMicros() + static_cast<std::uint64_t>(ms) * 1000;
  MSG msg;
  while (!done() && zorbel::GetMessageUntil(&msg, until) > 0) zorbel::PumpOneMessage(msg);
}

// A pixel of a window's surface, as the window last drew it.
inline COLORREF SurfacePixel(HWND window, int x, int y) {
  std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(window);
  if (!s) return CLR_INVALID;
  std::lock_guard<std::recursive_mutex> lk(s->Mutex());
  s->Flush();
  const std::uint32_t argb = s->Pixel(x, y);
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Saves the whole screen of `display` as the PNG `out` (xwd through netpbm); where those tools are
// missing, the surface of `window` instead. True when the file was written.
inline bool SaveScreen(const std::string& display, HWND window, const std::string& out) {
  std::remove(out.c_str());
  const std::string xwd = FindProgram("xwd"), topnm = FindProgram("xwdtopnm"),
                    topng = FindProgram("pnmtopng");
  if (!xwd.empty() && !topnm.empty() && !topng.empty()) {
    const std::string cmd =
        xwd + " -root -silent -display " + display + " | " + topnm + " 2>/dev/null | " + topng + " > " + out;
    return std::system(cmd.c_str()) == 0 && Exists(out);
  }
  std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(window);
  if (!s) return false;
  std::lock_guard<std::recursive_mutex> lk(s->Mutex());
  return s->WritePng(out.c_str());
}

}  // namespace guitest
