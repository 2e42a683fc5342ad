// A drop-down list as the combo button makes it (WS_POPUP | WS_CHILD, created visible with an
// empty rectangle, its button as parent) is a real X window of its own at its screen place, takes
// a real click, and no 1 x 1 window stands in for it before it has a size. A pop-up shown without
// activation leaves the input focus where it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "tests/gui/xvfb.h"

using namespace guitest;

namespace {

struct XWindow {
  std::string id, name;
  int width = 0, height = 0, x = 0, y = 0;
  bool viewable = false;
};

// The top-level X windows of the display, with their map state.
std::vector<XWindow> TopWindows(const std::string& display) {
  std::vector<XWindow> windows;
  const std::string tree = Shell("xwininfo -display " + display + " -root -children 2>/dev/null");
  static const std::regex line(
      R"re(\s+(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)).*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+)re");
  for (std::sregex_iterator it(tree.begin(), tree.end(), line), end; it != end; ++it) {
    XWindow w;
    w.id = (*it)[1];
    w.name = (*it)[2];
    w.width = std::stoi((*it)[3]);
    w.height = std::stoi((*it)[4]);
    w.x = std::stoi((*it)[5]);
    w.y = std::stoi((*it)[6]);
    w.viewable =
        Shell("xwininfo -display " + display + " -id " + w.id).find("IsViewable") != std::string::npos;
    windows.push_back(w);
  }
  return windows;
}

class ClickCounter : public CWnd {
 public:
  int clicks = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) ++clicks;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(OnXvfb, ADropListIsARealWindowAtItsScreenPlaceAndTakesAClick) {
  if (FindProgram("xwininfo").empty() || FindProgram("xdotool").empty())
    GTEST_SKIP() << "xwininfo or xdotool is not installed";
  CWnd main, button;
  ClickCounter drop, quiet;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 300, 200, 400, 300, nullptr, nullptr));
  ASSERT_TRUE(button.Create(nullptr, "", WS_VISIBLE, CRect(20, 30, 90, 49), &main, 1001));
  ASSERT_TRUE(drop.CreateEx(WS_EX_TOPMOST, nullptr, "drop", WS_POPUP | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                            button.m_hWnd, nullptr));
  Pump(400, [] { return false; });
  for (const XWindow& w : TopWindows(server.Display())) {
    EXPECT_FALSE(w.viewable && w.width <= 1 && w.height <= 1) << "a 1 x 1 window " << w.id << " " << w.name;
    EXPECT_FALSE(w.viewable && w.name == "drop") << "the empty drop list is on the screen";
  }

  // Placed under the button in screen coordinates and shown, as the combo button opens it.
  CRect b;
  button.GetWindowRect(&b);
  ASSERT_EQ(b, CRect(320, 230, 390, 249));
  drop.SetWindowPos(nullptr, b.left, b.bottom - 1, 120, 130, SWP_NOZORDER | SWP_NOACTIVATE);
  drop.ShowWindow(SW_SHOWNORMAL);
  Pump(400, [] { return false; });
  int found = 0;
  for (const XWindow& w : TopWindows(server.Display())) {
    if (w.name != "drop" || !w.viewable) continue;
    ++found;
    EXPECT_EQ(w.x, 320);
    EXPECT_EQ(w.y, 248);
    EXPECT_EQ(w.width, 120);
    EXPECT_EQ(w.height, 130);
  }
  EXPECT_EQ(found, 1);

  // A click inside the list, below the button and over the main window, reaches the list.
  const pid_t clicker =
      Spawn({FindProgram("xdotool"), "mousemove", "380", "330", "sleep", "0.2", "click", "1"});
  ASSERT_GT(clicker, 0);
  Pump(5000, [&] { return drop.clicks > 0; });
  ::waitpid(clicker, nullptr, 0);
  EXPECT_EQ(drop.clicks, 1);

  // SW_SHOWNA: shown, but the input focus stays with the window that had it.
  const std::string focusBefore = Shell("xdotool getwindowfocus getwindowname");
  ASSERT_TRUE(
      quiet.CreateEx(WS_EX_TOPMOST, nullptr, "quiet", WS_POPUP, 500, 450, 80, 40, main.m_hWnd, nullptr));
  quiet.ShowWindow(SW_SHOWNA);
  Pump(400, [] { return false; });
  bool quietShown = false;
  for (const XWindow& w : TopWindows(server.Display())) quietShown |= w.name == "quiet" && w.viewable;
  EXPECT_TRUE(quietShown);
  EXPECT_EQ(Shell("xdotool getwindowfocus getwindowname"), focusBefore);
  EXPECT_NE(focusBefore, "quiet");

  quiet.DestroyWindow();
  drop.DestroyWindow();
  main.DestroyWindow();
}

}  // namespace
