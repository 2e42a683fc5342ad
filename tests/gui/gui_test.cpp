// The demo dialog as a real window on an Xvfb display of its own: a synthetic X click on a
// button reaches the dialog's handler, and the screen is saved as a PNG.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/ui/display.h"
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

// How a window's pixels reach the server: from memory shared with it where the server offers that
// (MIT-SHM), in the requests themselves where it does not.
struct PicturePath {
  const char* name;
  std::vector<std::string> serverOptions;
  bool shared;
};

void PrintTo(const PicturePath& p, std::ostream* os) { *os << p.name; }

class PictureOnXvfb : public OnXvfb, public ::testing::WithParamInterface<PicturePath> {
 protected:
  std::vector<std::string> ServerOptions() const override { return GetParam().serverOptions; }

  // The window's surface as the screen would show it (0x00RRGGBB, row by row).
  static std::vector<std::uint32_t> Picture(HWND hwnd, CSize size) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = SurfacePixel(hwnd, x, y);
        words.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
      }
    return words;
  }
  // Pumps until the screen shows `want` at `at`; whether it does. The bound is for a picture that
  // never comes: under the sanitizers on a loaded machine 3 s were once not enough.
  bool ScreenShows(CPoint at, CSize size, const std::vector<std::uint32_t>& want) {
    for (int i = 0; i < 1200; ++i) {
      if (ScreenArea(server.Display(), at.x, at.y, size.cx, size.cy) == want) return true;
      Pump(50, [] { return false; });
    }
    return false;
  }
};

// Shared segments this process made that the X server has attached too, of `bytes` bytes.
int SegmentsSharedWithTheServer(std::size_t bytes) {
  std::ifstream in("/proc/sysvipc/shm");
  std::string line;
  std::getline(in, line);  // the heading
  int n = 0;
  for (long long key, id, perms, size, creator, last, attached;
       in >> key >> id >> perms >> size >> creator >> last >> attached;) {
    std::getline(in, line);
    n += creator == ::getpid() && static_cast<std::size_t>(size) == bytes && attached >= 2 ? 1 : 0;
  }
  return n;
}

const CPoint kAt(37, 23);     // odd offsets: a picture put at the wrong place shows
const CSize kSize(241, 163);  // an odd width: rows put at the wrong stride show

// What a window paints is what the screen shows, seen by another X client: the whole picture when
// the window appears, and a part painted again in its place with the rest as it was.
TEST_P(PictureOnXvfb, AWindowsPictureReachesTheScreenWholeAndInPart) {
  Quarters wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "quarters", WS_POPUP | WS_VISIBLE, kAt.x, kAt.y, kSize.cx, kSize.cy,
                           nullptr, nullptr));
  Pump(5000, [&] { return SurfacePixel(wnd.m_hWnd, 1, 1) == wnd.colours[0]; });
  EXPECT_TRUE(ScreenShows(kAt, kSize, Picture(wnd.m_hWnd, kSize)));
  const std::size_t pictureBytes = static_cast<std::size_t>(kSize.cx) * kSize.cy * 4;
  EXPECT_EQ(SegmentsSharedWithTheServer(pictureBytes), GetParam().shared ? 1 : 0);

  for (const COLORREF c : {RGB(90, 10, 120), RGB(10, 120, 90)}) {
    wnd.colours[3] = c;
    const CRect last = wnd.Quarter(3);
    wnd.InvalidateRect(&last, FALSE);
    Pump(5000, [&] { return SurfacePixel(wnd.m_hWnd, last.left, last.top) == c; });
    std::vector<std::uint32_t> want = Picture(wnd.m_hWnd, kSize);
    EXPECT_TRUE(ScreenShows(kAt, kSize, want));
  }
  wnd.DestroyWindow();
  Pump(100, [] { return false; });
  EXPECT_EQ(SegmentsSharedWithTheServer(pictureBytes), 0) << "the segment outlives its window";
}

// Whether thread `tid` of this process waits, with no end set, in a poll: how Xlib waits for the
// server's answer. False where the system cannot tell.
bool WaitsForTheServer(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  std::string fds, count, timeout;
  if (!(in >> number >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return static_cast<int>(std::stoul(timeout, nullptr, 16)) == -1;
#endif
#ifdef SYS_ppoll
  if (number == SYS_ppoll) return std::stoul(timeout, nullptr, 16) == 0;  // no time-out given
#endif
  return false;
}

// The server reads a shared picture when it gets to the put, which may be long after the put was
// sent: a draw right after a put must not reach the screen through that put. Another client holds
// the server while the window puts one frame and draws the next; once let go, the server shows
// the frame that was put, and the drawing only with a later put.
TEST_P(PictureOnXvfb, ADrawRightAfterAPutStaysOutOfThatPut) {
  Quarters wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "quarters", WS_POPUP | WS_VISIBLE, kAt.x, kAt.y, kSize.cx, kSize.cy,
                           nullptr, nullptr));
  Pump(5000, [&] { return SurfacePixel(wnd.m_hWnd, 1, 1) == wnd.colours[0]; });
  const std::vector<std::uint32_t> first = Picture(wnd.m_hWnd, kSize);
  ASSERT_TRUE(ScreenShows(kAt, kSize, first));

  {
    // Nothing of the first picture left on its way, so drawing while the server is held starts
    // at once (a drawing waits for the put before it).
    std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(wnd.m_hWnd);
    std::lock_guard<std::recursive_mutex> lk(s->Mutex());
    s->Flush();
  }
  ServerGrab grab(server.Display());
  ASSERT_TRUE(grab.Holds());
  std::vector<std::uint32_t> seen;
  std::atomic<bool> putSent{false}, drawn{false};
  // Lets go of the server once the frame was put and the next drawn, or once the window's thread
  // waits for the server's answer (as the drawing must until the put is read, and as a shared
  // picture's put may), or a while after the put; then looks at the screen as soon as the server
  // has moved on from the first picture (the bounds only keep a fault from hanging the test).
  const pid_t windowThread = static_cast<pid_t>(::syscall(SYS_gettid));
  std::thread other([&] {
    for (int i = 0; i < 5000 && !putSent && !WaitsForTheServer(windowThread); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 300 && !drawn && !WaitsForTheServer(windowThread); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    grab.Release();
    for (int i = 0; i < 1000; ++i) {
      seen = ScreenArea(server.Display(), kAt.x, kAt.y, kSize.cx, kSize.cy);
      if (seen != first) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  for (COLORREF& c : wnd.colours) c = RGB(250, 140, 20);
  wnd.Invalidate(FALSE);
  wnd.UpdateWindow();
  const std::vector<std::uint32_t> put = Picture(wnd.m_hWnd, kSize);
  zorbel::ui::Display().PresentNow();
  putSent = true;
  {
    CClientDC dc(&wnd);
    dc.FillSolidRect(0, 0, kSize.cx, kSize.cy, RGB(20, 40, 230));
  }
  drawn = true;
  other.join();
  EXPECT_TRUE(seen == put) << "the screen showed something else than the frame that was put";
  EXPECT_TRUE(ScreenShows(kAt, kSize, Picture(wnd.m_hWnd, kSize)));
  wnd.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Paths, PictureOnXvfb,
                         ::testing::Values(PicturePath{"SharedMemory", {}, true},
                                           PicturePath{"InTheRequests", {"-extension", "MIT-SHM"}, false}),
                         [](const ::testing::TestParamInfo<PicturePath>& i) {
                           return std::string(i.param.name);
                         });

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
