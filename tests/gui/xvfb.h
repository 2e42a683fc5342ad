// Test helpers for tests on a real display: a fixture with an Xvfb server of the test's own and
// the SDL back end on it, programs run beside the test, and a message pump on real time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wndtree.h"
#include "tests/gui/process.h"

namespace guitest {

// A test on a display of its own, with the SDL back end open on it; skipped where Xvfb is missing.
class OnXvfb : public ::testing::Test {
 protected:
  // A server that stops taking clients between its start's check and SDL's open (seen once in a
  // full parallel run) is started anew, as a server that never took one is.
  void SetUp() override {
    const char* chosen = nullptr;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) {
        zorbel::CloseBackend();
        server.Stop();
      }
      if (!server.Start("1280x800x24", ServerOptions()))
        GTEST_SKIP() << "Xvfb is not installed or could not start";
      ::setenv("DISPLAY", server.Display().c_str(), 1);
      chosen = zorbel::SelectBackend();
      m_bBackend = chosen != nullptr;
      if (!chosen || std::string(chosen) == "sdl") break;
    }
    ASSERT_STREQ(chosen, "sdl") << "SDL could not open " << server.Display();
  }
  void TearDown() override {
    if (m_bBackend) zorbel::CloseBackend();
  }
  // Options of the server for a fixture that needs it otherwise.
  virtual std::vector<std::string> ServerOptions() const { return {}; }
  XvfbServer server;

 private:
  bool m_bBackend = false;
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
    return RunShell(cmd) == 0 && Exists(out);
  }
  std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(window);
  if (!s) return false;
  std::lock_guard<std::recursive_mutex> lk(s->Mutex());
  return s->WritePng(out.c_str());
}

}  // namespace guitest
