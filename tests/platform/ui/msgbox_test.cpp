// The message box the layer draws: modal over its owner, answered by keys or a click.
#include "platform/ui/msgbox.h"

#include <gtest/gtest.h>

#include "platform/ui/msgboxwnd.h"
#include "tests/platform/ui/uitest.h"

namespace {

using uitest::Probe;

class DrawnBoxes : public uitest::Fixture {
 protected:
  void SetUp() override {
    uitest::Fixture::SetUp();
    zorbel::SetMessageBoxImpl(&boxes);
    ASSERT_TRUE(owner.MakeTop(CRect(0, 0, 800, 600)));
  }
  void TearDown() override {
    zorbel::SetMessageBoxImpl(&env.boxes);
    uitest::Fixture::TearDown();
  }
  // Runs `act` on the box (the focus window) once its loop is running.
  void WhenShown(std::function<void(HWND)> act) {
    owner.handler = [this, act](UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m != WM_TIMER) return false;
      owner.KillTimer(1);
      ownerEnabled = owner.IsWindowEnabled();
      act(::GetFocus());
      return true;
    };
    owner.SetTimer(1, 50);
  }
  zorbel::ui::DrawnMessageBoxes boxes;
  Probe owner;
  BOOL ownerEnabled = TRUE;
};

TEST_F(DrawnBoxes, EnterTakesTheDefaultButtonWhileTimersKeepRunning) {
  WhenShown([](HWND) { zorbel::ui::Key(VK_RETURN, true); });
  EXPECT_EQ(::MessageBox(owner.m_hWnd, "第一行\nsecond line", "提示", MB_OKCANCEL), IDOK);
  zorbel::ui::Key(VK_RETURN, false);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DrawnBoxes, EscapeCancelsAndAClickOnNoAnswersNo) {
  WhenShown([](HWND) { zorbel::ui::Key(VK_ESCAPE, true); });
  EXPECT_EQ(::MessageBox(owner.m_hWnd, "text", "Confirm", MB_OKCANCEL), IDCANCEL);
  zorbel::ui::Key(VK_ESCAPE, false);

  WhenShown([](HWND box) {
    CRect r;
    ::GetClientRect(box, &r);
    // Two buttons centred at the bottom: the second is "No".
    zorbel::ui::Click(box, CPoint(r.Width() / 2 + 45, r.bottom - 16 - 13));
  });
  EXPECT_EQ(::MessageBox(owner.m_hWnd, "text", nullptr, MB_YESNO), IDNO);
}

// A box whose window cannot be made (here its owner went before it could show) was seen by nobody:
// it answers as its close would, never with a Yes or an OK that starts work, and the log says so.
TEST_F(DrawnBoxes, ABoxThatCannotBeShownAnswersAsItsCloseWould) {
  Probe gone;
  ASSERT_TRUE(gone.MakeTop(CRect(0, 0, 100, 100)));
  const HWND stale = gone.m_hWnd;
  gone.DestroyWindow();
  struct {
    UINT type;
    int answer;
  } cases[] = {{MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OKCANCEL, IDCANCEL}, {MB_OK, IDOK}};
  for (auto c : cases) {
    zorbel::MessageBoxRequest request;
    request.owner = stale;
    request.text = "覆盖文件?";
    request.caption = "提示";
    request.type = c.type;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.Show(request), c.answer) << c.type;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"提示: 覆盖文件?\" could not be shown"),
              std::string::npos)
        << c.type;
  }
}

}  // namespace
