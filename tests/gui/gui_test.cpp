// The demo dialog as a real window on an Xvfb display of its own: a synthetic X click on a
// button reaches the dialog's handler, and the screen is saved as a PNG.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gfx/surface.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wndtree.h"
#include "tests/gui/democontrols.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xwindow.h"

using namespace guitest;

namespace {

TEST_F(OnXvfb, DemoDialogTakesARealClickAndIsSaved) {
  guitest::RegisterDemoDialog();
  guitest::RegisterDemoControls();
  guitest::DemoDialog dlg;
  ASSERT_TRUE(dlg.Create(guitest::IDD_DEMO));
  Pump(700, [] { return false; });  // shown, painted, presented

  CWnd* button = dlg.GetDlgItem(guitest::IDC_DEMO_CONNECT);
  ASSERT_NE(button, nullptr);
  CRect r;
  button->GetWindowRect(&r);
  const CPoint c = r.CenterPoint();
  const std::string xdotool = FindProgram("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
  // xdotool runs beside our loop, which must keep pumping to see its events.
  const pid_t clicker =
      Spawn({xdotool, "mousemove", std::to_string(c.x), std::to_string(c.y), "sleep", "0.2", "click", "1"});
  ASSERT_GT(clicker, 0);
  Pump(5000, [&] { return dlg.connectClicks > 0; });
  ::waitpid(clicker, nullptr, 0);
  EXPECT_EQ(dlg.connectClicks, 1);
  Pump(300, [] { return false; });

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-demo-dialog.png";
  EXPECT_TRUE(SaveScreen(server.Display(), dlg.m_hWnd, out));

  // What the window shows is the dark palette, not the empty black of a fresh surface.
  EXPECT_EQ(SurfacePixel(dlg.m_hWnd, 2, 2), COLORREF(0x4E3D23));
  dlg.DestroyWindow();
}

// A top-level window painted in four coloured quarters.
class Quarters : public CWnd {
 public:
  COLORREF colours[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(220, 200, 40)};
  CRect Quarter(int q) const {
    CRect r;
    GetClientRect(&r);
    const int w = r.Width() / 2, h = r.Height() / 2;
    return CRect(CPoint((q % 2) * w, (q / 2) * h), CSize(w, h));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      for (int q = 0; q < 4; ++q) dc.FillSolidRect(Quarter(q), colours[q]);
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// What a window paints is what the screen shows, seen by another X client: the whole picture when
// the window appears, and a part painted again in its place with the rest as it was.
TEST_F(OnXvfb, AWindowsPictureReachesTheScreenWholeAndInPart) {
  Quarters wnd;
  const CPoint at(37, 23);  // odd offsets: a picture put at the wrong place shows
  ASSERT_TRUE(
      wnd.CreateEx(0, nullptr, "quarters", WS_POPUP | WS_VISIBLE, at.x, at.y, 241, 163, nullptr, nullptr));
  // Screen colour of each quarter's corners, one pixel inside.
  auto shows = [&](int q, COLORREF c) {
    const CRect r = wnd.Quarter(q);
    const long want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    for (const CPoint p : {r.TopLeft(), CPoint(r.right - 1, r.top), CPoint(r.left, r.bottom - 1),
                           CPoint(r.right - 1, r.bottom - 1)})
      if (ScreenPixel(server.Display(), at.x + p.x, at.y + p.y) != want) return false;
    return true;
  };
  auto showsAll = [&] {
    for (int q = 0; q < 4; ++q)
      if (!shows(q, wnd.colours[q])) return false;
    return true;
  };
  for (int i = 0; i < 60 && !showsAll(); ++i) Pump(50, [] { return false; });
  EXPECT_TRUE(showsAll());

  wnd.colours[3] = RGB(90, 10, 120);
  const CRect last = wnd.Quarter(3);
  wnd.InvalidateRect(&last, FALSE);
  for (int i = 0; i < 60 && !shows(3, wnd.colours[3]); ++i) Pump(50, [] { return false; });
  EXPECT_TRUE(showsAll());
  wnd.DestroyWindow();
}

// A program with a painted window stays small: it presents Cairo image surfaces and needs no
// accelerated renderer, whose probe alone would take some 90 MB and a dozen threads.
TEST(GuiOnXvfb, AProgramWithAPaintedWindowPeaksUnder40MB) {
#if defined(ZORBEL_ASAN)
  GTEST_SKIP() << "the address sanitizer's shadow memory counts as resident";
#endif
  XvfbServer server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not installed or could not start";
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  const pid_t pid = Spawn({ZORBEL_GUI_IDLE, "1"});
  ASSERT_GT(pid, 0);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(usage.ru_maxrss, 40 * 1024) << "peak resident memory in KiB";
}

}  // namespace
