// What a window manager is told about each top-level window, and how the program's focus follows
// what the desktop does: a click on a window a modal one keeps from input brings that one forward,
// and the keyboard the desktop hands to one of the program's windows takes the program's focus along.
#include <gtest/gtest.h>

#include "platform/ui/backend/sdl/desktoprole.h"
#include "platform/ui/wndtree.h"
#include "tests/platform/ui/uitest.h"

namespace {

using namespace zorbel::sdl;
using uitest::Probe;

TEST(DesktopRole, FollowsTheWindowsStylesAndItsOwner) {
  constexpr DWORD kMessageBox = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  constexpr DWORD kTopMost = WS_EX_TOPMOST;
  struct Case {
    const char* what;
    DWORD style, exStyle;
    bool owned, ownerEnabled;
    bool transient, dialog, modal, framed;
    unsigned long functions, decorations;
  } cases[] = {
      {"main window", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 0, false, true, false, false, false, false, 0,
       0},
      {"message box over its disabled owner", kMessageBox, kTopMost, true, false, true, true, true, true,
       kMotifMove | kMotifClose, kMotifBorder | kMotifTitle | kMotifMenu},
      {"wait pop-up before it holds its owner", WS_POPUP, 0, true, true, true, true, false, false, 0, 0},
      {"wait pop-up holding its owner", WS_POPUP, 0, true, false, true, true, true, false, 0, 0},
      {"drop list", WS_POPUP, kTopMost, true, true, true, false, false, false, 0, 0},
      {"framed window with both boxes and a sizing frame",
       WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, 0, false, true, false, false,
       false, true, kMotifMove | kMotifMinimize | kMotifMaximize | kMotifResize,
       kMotifBorder | kMotifTitle | kMotifMinimizeButton | kMotifMaximizeButton},
  };
  for (const Case& c : cases) {
    const DesktopRole r = RoleOf(c.style, c.exStyle, c.owned, c.ownerEnabled);
    EXPECT_EQ(r.transient, c.transient) << c.what;
    EXPECT_EQ(r.dialog, c.dialog) << c.what;
    EXPECT_EQ(r.modal, c.modal) << c.what;
    EXPECT_EQ(r.framed, c.framed) << c.what;
    EXPECT_EQ(r.functions, c.functions) << c.what;
    EXPECT_EQ(r.decorations, c.decorations) << c.what;
  }
}

class DesktopFocus : public uitest::Fixture {};

TEST_F(DesktopFocus, AClickOnADisabledOwnerBringsItsModalWindowForward) {
  Probe main, modal, other;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 800, 600)));
  ASSERT_TRUE(modal.MakeTop(CRect(300, 250, 500, 350), &main, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  ASSERT_TRUE(other.MakeTop(CRect(900, 0, 1000, 100)));
  main.EnableWindow(FALSE);
  other.SetFocus();
  Run();
  ASSERT_EQ(zorbel::ui::TopLevelWindows().front(), other.m_hWnd);

  zorbel::ui::Click(main.m_hWnd, CPoint(100, 100));
  Run();
  EXPECT_EQ(::GetActiveWindow(), modal.m_hWnd);
  EXPECT_EQ(zorbel::ui::TopLevelWindows().front(), modal.m_hWnd);
  EXPECT_EQ(main.Count(WM_LBUTTONDOWN), 0) << "the disabled window still takes no click";
}

TEST_F(DesktopFocus, TheKeyboardTheDesktopGivesAWindowTakesTheProgramsFocusAlong) {
  Probe main, list, modal;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 800, 600)));
  ASSERT_TRUE(list.MakeTop(CRect(100, 100, 200, 200), &main, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST));
  list.SetFocus();
  Run();
  zorbel::ui::ActivatedByDesktop(main.m_hWnd);  // Alt+Tab from the list to the main window
  Run();
  EXPECT_EQ(::GetFocus(), main.m_hWnd);
  EXPECT_EQ(list.Count(WM_KILLFOCUS), 1);

  // A window kept from input passes the keyboard to the window that keeps it so.
  ASSERT_TRUE(modal.MakeTop(CRect(300, 250, 500, 350), &main, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  list.ShowWindow(SW_HIDE);  // as a drop list does once its owner is disabled
  main.EnableWindow(FALSE);
  Run();
  ASSERT_NE(::GetFocus(), modal.m_hWnd);
  zorbel::ui::ActivatedByDesktop(main.m_hWnd);
  Run();
  EXPECT_EQ(::GetFocus(), modal.m_hWnd);
}

}  // namespace
