// The control object each standard control's window holds: it goes with its window, however the
// window goes.
#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/progressctrl.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/internal/windowextra.h"
#include "tests/platform/uicontrols/ctltest.h"

namespace {

using ctltest::Fixture;

std::weak_ptr<zorbel::WindowExtra> ControlOf(CWnd& w) { return zorbel::GetWindowExtra(w.m_hWnd); }

TEST_F(Fixture, ControlObjectGoesWithItsWindow) {
  CButton button;
  CStatic label;
  CEdit edit;
  CSpinButtonCtrl spin;
  CIPAddressCtrl ip;
  CProgressCtrl progress;
  ASSERT_TRUE(button.Create("Go", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 1));
  ASSERT_TRUE(label.Create("Label", WS_VISIBLE, CRect(0, 30, 50, 50), &parent, 2));
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(0, 60, 50, 80), &parent, 3));
  ASSERT_TRUE(spin.Create(WS_VISIBLE, CRect(60, 60, 70, 80), &parent, 4));
  ASSERT_TRUE(ip.Create(WS_VISIBLE | WS_BORDER, CRect(0, 90, 120, 110), &parent, 5));
  ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 120, 120, 130), &parent, 6));
  Run();
  for (CWnd* w : {static_cast<CWnd*>(&button), static_cast<CWnd*>(&label), static_cast<CWnd*>(&edit),
                  static_cast<CWnd*>(&spin), static_cast<CWnd*>(&ip), static_cast<CWnd*>(&progress)}) {
    const std::weak_ptr<zorbel::WindowExtra> control = ControlOf(*w);
    EXPECT_FALSE(control.expired()) << w->GetDlgCtrlID();
    w->DestroyWindow();
    EXPECT_TRUE(control.expired()) << w->GetDlgCtrlID();
  }

  // A member object that goes first takes its window, and the window its control.
  std::weak_ptr<zorbel::WindowExtra> control;
  {
    CButton member;
    ASSERT_TRUE(member.Create("Go", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 7));
    Run();
    control = ControlOf(member);
    EXPECT_FALSE(control.expired());
  }
  EXPECT_TRUE(control.expired());
}

// The parent destroys the button in the handler of its click: the button's handler returns into
// an object that is still there, which goes once it has.
class DestroyingParent : public ctltest::Parent {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
      ::DestroyWindow(reinterpret_cast<HWND>(lParam));
    return Parent::WindowProc(message, wParam, lParam);
  }
};

TEST_F(Fixture, ControlDestroyedByItsOwnNotificationIsFreedAfterItsHandler) {
  DestroyingParent owner;
  ASSERT_TRUE(owner.Make());
  CButton button;
  ASSERT_TRUE(button.Create("Go", WS_VISIBLE, CRect(10, 10, 90, 35), &owner, 20));
  Run();
  const HWND hwnd = button.m_hWnd;
  const std::weak_ptr<zorbel::WindowExtra> control = ControlOf(button);
  ASSERT_FALSE(control.expired());
  Click(button, CPoint(10, 10));
  EXPECT_EQ(owner.Count(20, BN_CLICKED), 1);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(control.expired());
  owner.DestroyWindow();
}

}  // namespace
