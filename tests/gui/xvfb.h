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
#include "tests/gui/process.h"

namespace guitest {

// An Xvfb server on a display number it picks itself (-displayfd), so that tests running at the
// same time never end up on one another's server.
class XvfbServer {
 public:
  bool Start() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    m_pid = Spawn(
        {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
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
    return true;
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
