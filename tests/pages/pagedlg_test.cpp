// The frame every page shares: painting, keys kept from the dialog manager, and the graph
// mouse-leave flag.
#include "pages/pagedlg.h"

#include <gtest/gtest.h>

#include "model/viewstate.h"
#include "pages/pagecolors.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/input.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"
#include "platform/ui/wndtree.h"

namespace {

// Template and control ids for the test page only. The template is registered under kTestPage
// before Create looks it up.
constexpr UINT kTestPage = 60100;
constexpr UINT kFirstEdit = 60101;
constexpr UINT kSecondEdit = 60102;

// The template is registered in the constructor, so it exists by the time the fixture calls
// Create. `commands` counts IDOK and IDCANCEL to show whether Enter or Escape reached a button.
class TestPage : public CPageDlg {
 public:
  TestPage() : CPageDlg(kTestPage) {
    zorbel::DialogTemplate t;
    t.id = kTestPage;
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 200;
    t.cy = 60;
    // The OK button is a default push button, so a dialog manager acting on Enter would send IDOK.
    t.items = {{"Edit", kFirstEdit, "", 40, 10, 60, 12, WS_BORDER | WS_TABSTOP | WS_VISIBLE},
               {"Edit", kSecondEdit, "", 40, 30, 60, 12, WS_BORDER | WS_TABSTOP | WS_VISIBLE},
               {"Button", IDOK, "OK", 120, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE}};
    zorbel::RegisterDialogTemplate(t);
  }
  int commands = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Counts before the base handler runs, so the count holds whatever the base does with the
    // command.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) ++commands;
    return CPageDlg::OnCommand(wParam, lParam);
  }
};

// Holds the surface lock while flushing, so pending drawing lands before the read. Returns
// CLR_INVALID when the window has no surface, and turns ARGB into a COLORREF by its red, green and
// blue bytes.
COLORREF Pixel(HWND top, int x, int y) {
  std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(top);
  if (!s) return CLR_INVALID;
  std::lock_guard<std::recursive_mutex> lk(s->Mutex());
  s->Flush();
  const std::uint32_t argb = s->Pixel(x, y);
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

class PageFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The owner is a visible popup because the pixel checks read its surface, into which the child
    // page draws.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 200, nullptr, nullptr));
    ASSERT_TRUE(page.Create(kTestPage, &owner));
    // The pixel positions below assume this 400×120 page at the owner's origin.
    page.SetWindowPos(nullptr, 0, 0, 400, 120, SWP_NOZORDER);
    page.ShowWindow(SW_SHOW);
    zorbel::headless::RunUntilIdle();
  }
  void TearDown() override {
    page.DestroyWindow();
    owner.DestroyWindow();
  }
  // Sends key down and up, then drains the queue so the page has handled the key before the test
  // checks.
  void Press(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
    zorbel::headless::RunUntilIdle();
  }

  zorbel::headless::TestEnvironment env;
  CWnd owner;
  TestPage page;
};

TEST_F(PageFrame, PaintsTheBackgroundAndTheInnerPanel) {
  page.Invalidate();
  page.UpdateWindow();
  zorbel::headless::RunUntilIdle();
  // x 4 and x 395 lie in the outer border. x 12 and the point (200, 115), five pixels above the
  // page's bottom edge, lie inside the panel.
  EXPECT_EQ(Pixel(owner.m_hWnd, 4, 100), zorbel::pages::kPageBackground);
  EXPECT_EQ(Pixel(owner.m_hWnd, 395, 100), zorbel::pages::kPageBackground);
  EXPECT_EQ(Pixel(owner.m_hWnd, 12, 100), zorbel::pages::kPagePanel);
  EXPECT_EQ(Pixel(owner.m_hWnd, 200, 115), zorbel::pages::kPagePanel);
}

TEST_F(PageFrame, EnterAndEscapeOnlyMoveTheFocusToThePageAndTabDoesNothing) {
  CWnd* edit = page.GetDlgItem(kFirstEdit);
  ASSERT_NE(edit, nullptr);
  // Each key must leave focus on the page itself, keep the page shown, and send no button command.
  for (UINT vk : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
    edit->SetFocus();
    Press(vk);
    EXPECT_EQ(CWnd::GetFocus(), &page) << vk;
    EXPECT_TRUE(page.IsWindowVisible());
    EXPECT_EQ(page.commands, 0) << "no default or cancel button";
  }
  // Tab does not move focus to the second edit; it stays in the first.
  edit->SetFocus();
  Press(VK_TAB);
  EXPECT_EQ(CWnd::GetFocus(), edit);
}

TEST_F(PageFrame, AMouseMoveOverThePageClearsTheGraphLeaveFlag) {
  // Set to 1 first, so the check sees the mouse move clear the flag rather than a value it already
  // had.
  g_bCurveMouseLeave = 1;
  page.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(g_bCurveMouseLeave, 0);
  // A nonzero result tells the caller the background is already erased.
  EXPECT_TRUE(page.SendMessage(WM_ERASEBKGND, 0, 0));
}

}  // namespace
