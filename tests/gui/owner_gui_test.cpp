// A window owned by one that is not on the screen (never shown, or hidden again) tells the desktop
// it belongs to the nearest shown window up its owners: a window transient for no shown window is
// taken by a window manager for one of the whole program (or of the root) and stays above other
// programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "tests/gui/xvfb.h"

using namespace guitest;

namespace {

// The X window named `name` on `display`, 0 when there is none.
unsigned long XWindowNamed(const std::string& display, const std::string& name) {
  const std::string id =
      Shell("DISPLAY=" + display + " xdotool search --name '^" + name + "$' 2>/dev/null | head -1");
  return id.empty() ? 0 : std::strtoul(id.c_str(), nullptr, 10);
}

// The window `window` is transient for, 0 for none.
unsigned long TransientFor(const std::string& display, unsigned long window) {
  const std::string line =
      Shell("xprop -display " + display + " -id " + std::to_string(window) + " WM_TRANSIENT_FOR 2>/dev/null");
  const size_t at = line.find("# 0x");
  return at == std::string::npos ? 0 : std::strtoul(line.c_str() + at + 2, nullptr, 16);
}

TEST_F(OnXvfb, AWindowOwnedByOneNotShownIsTransientForTheNearestShownOwner) {
  if (FindProgram("xprop").empty() || FindProgram("xdotool").empty())
    GTEST_SKIP() << "xprop or xdotool is not installed";
  struct Case {
    const char* what;
    bool holderShownFirst;
  };
  for (const Case c : {Case{"never shown", false}, Case{"hidden again", true}}) {
    SCOPED_TRACE(c.what);
    CWnd main, holder, asked;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "owner-main", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 400,
                              300, nullptr, nullptr));
    ASSERT_TRUE(holder.CreateEx(0, nullptr, "owner-holder", WS_POPUP | WS_CAPTION, 150, 150, 200, 100,
                                main.m_hWnd, nullptr));
    if (c.holderShownFirst) {
      holder.ShowWindow(SW_SHOWNA);
      Pump(300, [] { return false; });
      holder.ShowWindow(SW_HIDE);
    }
    ASSERT_TRUE(asked.CreateEx(0, nullptr, "owner-asked", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, 200,
                               100, holder.m_hWnd, nullptr));
    unsigned long mainX = 0, askedX = 0;
    // The windows show as the loop runs; the search looks between turns of it.
    for (int turn = 0; turn < 300 && !(mainX && askedX); ++turn) {
      Pump(200, [] { return false; });
      mainX = XWindowNamed(server.Display(), "owner-main");
      askedX = XWindowNamed(server.Display(), "owner-asked");
    }
    ASSERT_NE(mainX, 0u);
    ASSERT_NE(askedX, 0u);
    EXPECT_EQ(TransientFor(server.Display(), askedX), mainX);
    asked.DestroyWindow();
    holder.DestroyWindow();
    main.DestroyWindow();
    Pump(300, [] { return false; });
  }
}

}  // namespace
