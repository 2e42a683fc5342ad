// What makes a window a child or a top-level window: only WS_CHILD without WS_POPUP is a child.
// The owner sits away from the screen origin, so a pop-up placed as if it were a child shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/wndtree.h"
#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Probe;

class WindowKinds : public uitest::Fixture {};

TEST_F(WindowKinds, OnlyAChildStyleWithoutPopUpIsAChild) {
  struct Case {
    const char* name;
    DWORD style;
    bool withParent;
    bool child;
  } cases[] = {
      {"child", WS_CHILD, true, true},
      {"pop-up", WS_POPUP, false, false},
      {"owned pop-up", WS_POPUP, true, false},
      {"pop-up with the child bit", WS_POPUP | WS_CHILD, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe main, button, w;
    ASSERT_TRUE(main.MakeTop(CRect(300, 200, 700, 500)));
    ASSERT_TRUE(button.MakeChild(&main, CRect(20, 30, 90, 49), 1001));
    // Drop lists are made this way: numbers meant as screen coordinates, the button as parent.
    ASSERT_TRUE(w.CreateEx(WS_EX_TOPMOST, nullptr, "", c.style | WS_VISIBLE, 330, 260, 120, 130,
                           c.withParent ? button.m_hWnd : nullptr, nullptr));

    EXPECT_EQ(zorbel::IsChildStyle(w.GetStyle()), c.child);
    EXPECT_EQ(w.GetTopLevelParent(), c.child ? &main : &w);
    EXPECT_EQ(main.IsChild(&w), c.child);
    // The owner of a pop-up is the top-level window of the one given; a child's is its parent.
    CWnd* owner = c.child ? &button : (c.withParent ? &main : nullptr);
    EXPECT_EQ(w.GetOwner(), owner);
    EXPECT_EQ(w.GetParent(), owner);

    // Coordinates: a pop-up's numbers are screen coordinates, a child's its parent's.
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r, c.child ? CRect(650, 490, 770, 620) : CRect(330, 260, 450, 390));

    // Clipping: a child is clipped to its 70 x 19 button, a pop-up to nothing but itself.
    POINT origin{};
    RECT visible{};
    HWND top = nullptr;
    ASSERT_TRUE(zorbel::ui::ClientPlacement(w.m_hWnd, false, &origin, &visible, &top));
    EXPECT_EQ(top, c.child ? main.m_hWnd : w.m_hWnd);
    EXPECT_EQ(CRect(visible).IsRectEmpty(), c.child);

    // Hit testing: inside the pop-up (and over the main window) the pop-up takes the mouse.
    EXPECT_EQ(CWnd::WindowFromPoint(CPoint(340, 300)), c.child ? static_cast<CWnd*>(&main) : &w);
    zorbel::ui::Click(main.m_hWnd, CPoint(40, 100), VK_LBUTTON);
    Run();
    EXPECT_EQ(w.Count(WM_LBUTTONDOWN), c.child ? 0 : 1);

    // Z-order: a pop-up is a top-level window above its owner; a child is none.
    const std::vector<HWND> tops = zorbel::ui::TopLevelWindows();
    const auto at = std::find(tops.begin(), tops.end(), w.m_hWnd);
    EXPECT_EQ(at == tops.end(), c.child);
    if (at != tops.end()) {
      EXPECT_LT(at, std::find(tops.begin(), tops.end(), main.m_hWnd));
    }

    // Focus: giving a pop-up the focus makes it the active window.
    w.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &w);
    EXPECT_EQ(CWnd::GetActiveWindow(), c.child ? &main : &w);
  }
}

TEST_F(WindowKinds, APopUpMadeWithTheChildBitMovesAndPaintsInScreenCoordinates) {
  Probe main, button, drop;
  ASSERT_TRUE(main.MakeTop(CRect(300, 200, 700, 500)));
  ASSERT_TRUE(button.MakeChild(&main, CRect(20, 30, 90, 49), 1001));
  // Created visible with an empty rectangle, then placed under the button, as the combo button does.
  ASSERT_TRUE(drop.CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                            button.m_hWnd, nullptr));
  CRect b;
  button.GetWindowRect(&b);
  drop.SetWindowPos(nullptr, b.left, b.bottom - 1, 120, 130, SWP_NOZORDER | SWP_NOACTIVATE);
  drop.ShowWindow(SW_SHOWNORMAL);
  CRect r;
  drop.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(320, 248, 440, 378));
  CPoint p(0, 0);
  drop.ClientToScreen(&p);
  EXPECT_EQ(p, CPoint(320, 248));
  Run();
  EXPECT_GE(drop.Count(WM_PAINT), 1);
  // Hiding it leaves the button and the main window as they were.
  drop.ShowWindow(SW_HIDE);
  EXPECT_TRUE(button.IsWindowVisible());
  EXPECT_EQ(CWnd::WindowFromPoint(CPoint(330, 300)), &main);
}

}  // namespace
