// Window objects: links between windows, enabling, visibility and text as far as messages need them.
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include "platform/ui/backend/headless/headless.h"

namespace {

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 607, nullptr, nullptr));
    ASSERT_TRUE(page.Create(nullptr, "page", WS_VISIBLE, CRect(0, 0, 100, 100), &main, 7));
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP, 0, 0, 10, 10, page.m_hWnd, nullptr));
  }
  zorbel::headless::TestEnvironment env;
  CWnd main, page, popup;
};

TEST_F(WndTest, ParentsOwnersAndIds) {
  EXPECT_EQ(page.GetParent(), &main);
  EXPECT_EQ(main.GetDlgItem(7), &page);
  EXPECT_EQ(main.GetDlgItem(8), nullptr);
  EXPECT_EQ(page.GetDlgCtrlID(), 7);
  // A pop-up created over a child is owned by that child's top-level window.
  EXPECT_EQ(popup.GetParent(), &main);
  EXPECT_EQ(popup.GetOwner(), &main);
  EXPECT_TRUE(main.IsChild(&page));
  EXPECT_FALSE(main.IsChild(&popup));
  EXPECT_EQ(page.GetTopLevelParent(), &main);
  // Owned windows go with their owner.
  const HWND p = popup.m_hWnd;
  main.DestroyWindow();
  EXPECT_FALSE(IsWindow(p));
}

TEST_F(WndTest, EnableIsLastCallWinsAndVisibilityFollowsParents) {
  EXPECT_FALSE(main.EnableWindow(FALSE));
  EXPECT_TRUE(main.EnableWindow(FALSE));
  EXPECT_TRUE(main.EnableWindow(TRUE));
  EXPECT_TRUE(main.IsWindowEnabled());

  EXPECT_TRUE(page.IsWindowVisible());
  main.ShowWindow(SW_HIDE);
  EXPECT_FALSE(page.IsWindowVisible());
  EXPECT_FALSE(popup.IsWindowVisible());
  EXPECT_FALSE(popup.ShowWindow(SW_SHOW));
  EXPECT_TRUE(popup.IsWindowVisible());
}

TEST_F(WndTest, TextRoundTripsAndTruncatesOnCharacterBoundaries) {
  CString text;
  main.GetWindowText(text);
  EXPECT_EQ(text, "主窗口");
  EXPECT_EQ(main.GetWindowTextLength(), 9);
  char buf[5];
  EXPECT_EQ(main.GetWindowText(buf, sizeof buf), 3);  // room for one three-byte character only
  EXPECT_STREQ(buf, "主");
  page.SetWindowText("Mode 01");
  page.GetWindowText(text);
  EXPECT_EQ(text, "Mode 01");
  EXPECT_EQ(page.GetWindowText(buf, 0), 0);
}

}  // namespace
