// The system menu of a frameless window: a right click on its title strip opens it, a pick
// posts the item's command.
#include <gtest/gtest.h>

#include "platform/ui/menu.h"
#include "platform/ui/wndtree.h"
#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Probe;

class SystemMenu : public uitest::Fixture {};

TEST_F(SystemMenu, RightClickOnTheTitleStripOpensItAndAPickPostsTheCommand) {
  Probe main;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607), nullptr, WS_POPUP | WS_VISIBLE | WS_SYSMENU));
  CMenu* menu = main.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, 16, "关于 Zorbel(&A)...");
  EXPECT_EQ(main.GetSystemMenu(FALSE), menu);

  zorbel::ui::Click(main.m_hWnd, CPoint(300, 200), VK_RBUTTON);  // below the strip: nothing
  Run();
  EXPECT_EQ(zorbel::ui::TopLevelWindows().size(), 1u);

  zorbel::ui::Click(main.m_hWnd, CPoint(300, 20), VK_RBUTTON);
  Run();
  HWND popup = ::GetFocus();
  ASSERT_NE(popup, main.m_hWnd);
  // Rows from y = 2: minimize and close (22 px each), then what the window appended: its
  // separator (7 px) and the about item.
  zorbel::ui::Click(popup, CPoint(50, 2 + 22 + 22 + 7 + 11));
  Run();
  EXPECT_FALSE(::IsWindow(popup));
  const uitest::Entry* cmd = main.Last(WM_SYSCOMMAND);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->wParam & 0xFFF0, 16u);
}

TEST_F(SystemMenu, StartsWithACommandNotWithTheSeparatorTheWindowAppended) {
  Probe main;
  ASSERT_TRUE(main.MakeTop(CRect(0, 0, 1200, 607), nullptr, WS_POPUP | WS_VISIBLE | WS_SYSMENU));
  CMenu* menu = main.GetSystemMenu(FALSE);
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, 16, "关于 Zorbel(&A)...");
  zorbel::ui::Click(main.m_hWnd, CPoint(300, 20), VK_RBUTTON);
  Run();
  HWND popup = ::GetFocus();
  ASSERT_NE(popup, main.m_hWnd);
  zorbel::ui::Click(popup, CPoint(50, 2 + 3));  // the first row's top: a separator picks nothing
  Run();
  const uitest::Entry* cmd = main.Last(WM_SYSCOMMAND);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->wParam & 0xFFF0, static_cast<WPARAM>(SC_MINIMIZE));
}

}  // namespace
