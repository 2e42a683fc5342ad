// The skinned controls of the pages in a real window on Xvfb, each in both of its states: sliders
// idle and dragged, buttons unchecked and checked, a value field and its spin, a selector closed
// and one open, a group box enabled and disabled. The screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "controls/bitmapslider.h"
#include "controls/comboxbtn.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/statictrans.h"
#include "controls/sxgroupbox.h"
#include "controls/xpbutton.h"
#include "model/datadefine.h"
#include "platform/gfx/dc.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xwindow.h"

using namespace guitest;

namespace {

constexpr COLORREF kPage = RGB(35, 61, 78);

// A page-coloured window that reflects colour requests to its controls, as the pages do.
class PageWindow : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect r;
      GetClientRect(&r);
      dc.FillSolidRect(&r, kPage);
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void SetUpSelector(CComboxBtn& combo, CWnd* page, UINT notifyId) {
  combo.SetBitmaps(195, 196);
  combo.CreateDropList(page, notifyId);
  combo.SetTextColors(0xB4A683, 0xB4A683);
  combo.ResetContent();
  combo.SetWindowText("Bypass");
  for (const char* s : {"Bypass", "6dB 1st Order", "12dB Bessel", "12dB Butterworth", "12dB Link-Riley"})
    combo.AddString(s);
  combo.SetDropWidth(120);
  combo.SetListFocusOnHover(TRUE);
}

void SetUpGainField(CNumEdit& edit, CNumSpin& spin, int pos) {
  spin.SetBuddy(&edit);
  edit.SetStep(0.2);
  edit.SetOffset(24.0);
  edit.SetUnit("dB");
  edit.SetKind(CNumEdit::kLinear);
  spin.SetRange32(0, 180);
  spin.SetPos(pos);
}

TEST_F(OnXvfb, EverySkinnedControlInBothStates) {
  PageWindow page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "skins", WS_POPUP | WS_VISIBLE, 40, 40, 560, 360, nullptr, nullptr));
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD sliderStyle = child | SS_NOTIFY | SS_BITMAP;

  // Band-column sliders: idle and dragged (the active thumb shows while the button is held).
  CBitmapSlider gainIdle, gainDragged, freqIdle, freqDragged;
  CBitmapSlider* vertical[] = {&gainIdle, &gainDragged};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(vertical[i]->Create("", sliderStyle, CRect(20 + 40 * i, 20, 40, 40), &page, 100 + i));
    vertical[i]->SetBitmapChannel(238, 239, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0);
    vertical[i]->SetBitmapThumb(240, 241, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0);
    vertical[i]->SetMargin(0, 0, 0, 0);
    vertical[i]->SetVertical(TRUE);
    vertical[i]->SetRange(0, 180, FALSE);
    vertical[i]->SetPos(60);
  }
  CBitmapSlider* horizontal[] = {&freqIdle, &freqDragged};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(horizontal[i]->Create("", sliderStyle, CRect(120, 20 + 30 * i, 140, 40), &page, 110 + i));
    horizontal[i]->SetBitmapChannel(169, 170, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0);
    horizontal[i]->SetBitmapThumb(171, 168, FALSE, CBitmapSlider::kMaskFromPixel, 0, 0);
    horizontal[i]->SetMargin(0, 0, 0, 0);
    horizontal[i]->SetVertical(FALSE);
    horizontal[i]->SetRange(0, 360, FALSE);
    horizontal[i]->SetPos(200);
  }

  // Buttons: band numbers, type buttons, mute, page buttons; unchecked and checked.
  CXPButton band[2], type[2], mute[2], pageButton[2];
  const struct {
    CXPButton* pair;
    UINT off, on;
    const char* caption;
    int x, y;
    COLORREF text;
  } buttons[] = {{band, 242, 243, "1", 300, 20, RGB(126, 157, 169)},
                 {type, 159, 158, "P", 300, 50, RGB(0, 0, 0)},
                 {mute, 192, 228, "静音", 300, 80, RGB(126, 157, 169)},
                 {pageButton, 167, 166, "Music", 300, 110, 0x875E10}};
  UINT id = 200;
  for (const auto& b : buttons) {
    for (int i = 0; i < 2; ++i) {
      CXPButton& x = b.pair[i];
      ASSERT_TRUE(x.Create(b.caption, child | BS_OWNERDRAW,
                           CRect(b.x + 80 * i, b.y, b.x + 80 * i + 30, b.y + 20), &page, id++));
      x.SetBitmaps(b.off, b.off, b.off, b.on, b.on, b.on);
      x.SetTextColor(b.text);
      x.SetSmallFont(b.pair == type);
      x.SetCheck(i);
    }
  }

  // Value fields: a gain and a frequency, with their spins.
  CNumEdit gain, freq;
  CNumSpin gainSpin, freqSpin;
  ASSERT_TRUE(gain.Create(child | WS_BORDER, CRect(20, 160, 90, 180), &page, 300));
  ASSERT_TRUE(gainSpin.Create(child | UDS_ARROWKEYS, CRect(90, 160, 104, 180), &page, 301));
  ASSERT_TRUE(freq.Create(child | WS_BORDER, CRect(120, 160, 190, 180), &page, 302));
  ASSERT_TRUE(freqSpin.Create(child | UDS_ARROWKEYS, CRect(190, 160, 204, 180), &page, 303));
  SetUpGainField(gain, gainSpin, 135);
  freq.SetKind(CNumEdit::kTable);
  freqSpin.SetBuddy(&freq);
  freqSpin.SetRange32(0, 360);
  freq.SetTable(g_FreqTable);
  freqSpin.SetPos(200);

  // Selectors: one closed, one open.
  CComboxBtn closed, open;
  ASSERT_TRUE(closed.Create("x", child | BS_OWNERDRAW, CRect(20, 200, 90, 219), &page, 400));
  ASSERT_TRUE(open.Create("x", child | BS_OWNERDRAW, CRect(120, 200, 190, 219), &page, 401));
  SetUpSelector(closed, &page, 1842);
  SetUpSelector(open, &page, 1843);
  open.SetCurSel(3);

  // Group boxes: enabled and disabled.
  CSXGroupBox groups[2];
  for (int i = 0; i < 2; ++i) {
    CButton plain;
    ASSERT_TRUE(plain.Create("用户均衡限制", child | BS_GROUPBOX,
                             CRect(300 + 120 * i, 150, 410 + 120 * i, 230), &page, 500 + i));
    ASSERT_TRUE(groups[i].SubclassWindow(plain.Detach()));
    groups[i].SetTextColor(0x93886D);
    groups[i].SetBorderColor(0x93886D);
    groups[i].EnableWindow(i == 0);
  }
  CStaticTrans label;
  ASSERT_TRUE(label.Create("增益 Gain", child, CRect(20, 250, 200, 270), &page, 600));
  label.SetTextColor(0xB4A683);

  page.Invalidate();
  Pump(400, [] { return false; });

  // Drag the second slider and hold it; then open the second selector (its press is sent to it
  // directly, since the held slider has the mouse).
  CPoint grab(9, gainDragged.PositionToPixel(60));
  gainDragged.ClientToScreen(&grab);
  zorbel::ui::MouseMove(grab);
  zorbel::ui::MouseButton(grab, VK_LBUTTON, true);
  Pump(200, [] { return false; });
  open.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 8));
  open.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 8));
  Pump(300, [] { return false; });
  EXPECT_TRUE(gainDragged.IsDragging());
  EXPECT_TRUE(open.GetDropWnd()->IsWindowVisible());

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-skinned-controls.png";
  EXPECT_TRUE(SaveScreen(server.Display(), page.m_hWnd, out));

  // A checked band number shows its bright ring (its face stays near black under the red
  // caption), a checked page button its light face; the dragged thumb shows its active face.
  auto brightness = [&](CWnd& w, int x, int y) {
    CRect r;
    w.GetWindowRect(&r);
    page.ScreenToClient(&r);
    const COLORREF c = SurfacePixel(page.m_hWnd, r.left + x, r.top + y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c);
  };
  EXPECT_GT(brightness(band[1], 1, 10), brightness(band[0], 1, 10) + 150);
  EXPECT_GT(brightness(pageButton[1], 5, 25), brightness(pageButton[0], 5, 25) + 150);
  const int idleY = gainIdle.PositionToPixel(gainIdle.GetPos());
  const int draggedY = gainDragged.PositionToPixel(gainDragged.GetPos());
  EXPECT_GT(brightness(gainDragged, 3, draggedY - 3), brightness(gainIdle, 3, idleY - 3));

  zorbel::ui::MouseButton(grab, VK_LBUTTON, false);
  Pump(100, [] { return false; });
  page.DestroyWindow();
}

}  // namespace

namespace {

// A page window that records the selector's notices.
class NoticePage : public PageWindow {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> picks;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DROPLIST_SELCHANGE) picks.emplace_back(wParam, lParam);
    return PageWindow::WindowProc(message, wParam, lParam);
  }
};

// A shown page window with a selector on it, its list closed.
void ShowSelector(NoticePage& page, CComboxBtn& combo) {
  ASSERT_TRUE(
      page.CreateEx(0, nullptr, "selector", WS_POPUP | WS_VISIBLE, 60, 60, 300, 240, nullptr, nullptr));
  ASSERT_TRUE(combo.Create("x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 90, 39), &page, 400));
  SetUpSelector(combo, &page, 1842);
  Pump(300, [] { return false; });
}

// On a real display the list is a window of its own: it opens, follows the mouse, picks with one
// notice, and a click on the button while it is open closes it.
TEST_F(OnXvfb, ASelectorOpensPicksAndClosesOnARealDisplay) {
  NoticePage page;
  CComboxBtn combo;
  ASSERT_NO_FATAL_FAILURE(ShowSelector(page, combo));

  auto at = [](CWnd& w, CPoint p) {
    ::ClientToScreen(w.m_hWnd, &p);
    return p;
  };
  auto click = [](CPoint screen) {
    zorbel::ui::MouseMove(screen);
    zorbel::ui::MouseButton(screen, VK_LBUTTON, true);
    zorbel::ui::MouseButton(screen, VK_LBUTTON, false);
  };
  click(at(combo, CPoint(10, 8)));
  zorbel::ui::MouseMove(at(combo, CPoint(12, 9)));
  Pump(300, [] { return false; });
  CDropWnd& drop = *combo.GetDropWnd();
  ASSERT_TRUE(drop.IsWindowVisible());

  CRect item;
  drop.m_pList->GetItemRect(2, &item);
  const CPoint itemPoint = at(*drop.m_pList, item.CenterPoint());
  zorbel::ui::MouseMove(itemPoint);
  Pump(200, [] { return false; });
  EXPECT_EQ(drop.m_pList->GetCurSel(), 2);
  click(itemPoint);
  Pump(2000, [&] { return !page.picks.empty(); });
  ASSERT_EQ(page.picks.size(), 1u);
  EXPECT_EQ(page.picks[0], (std::pair<WPARAM, LPARAM>(1842, 2)));
  EXPECT_FALSE(drop.IsWindowVisible());
  CString caption;
  combo.GetWindowText(caption);
  EXPECT_STREQ(caption, "12dB Bessel");

  // Open, hover, click the button again: closed.
  click(at(combo, CPoint(10, 8)));
  zorbel::ui::MouseMove(at(combo, CPoint(14, 10)));
  Pump(300, [] { return false; });
  ASSERT_TRUE(drop.IsWindowVisible());
  click(at(combo, CPoint(10, 8)));
  Pump(300, [] { return false; });
  EXPECT_FALSE(drop.IsWindowVisible());

  page.DestroyWindow();
}

// An open list closes without a pick when another program takes the keyboard focus, not when the
// focus moves between the program's own windows; the window that had the focus gets it back when
// the program does.
TEST_F(OnXvfb, ASelectorClosesWhenAnotherProgramTakesTheFocus) {
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, 420, 60, 100, 80, nullptr, nullptr));
  Pump(300, [] { return false; });
  const XTarget otherX = NewestShownXWindow();
  ASSERT_NE(otherX.window, 0u);
  NoticePage page;
  CComboxBtn combo;
  ASSERT_NO_FATAL_FAILURE(ShowSelector(page, combo));
  const XTarget pageX = NewestShownXWindow();
  ForeignWindow foreign(server.Display());

  CPoint button(30, 28), empty(200, 200);
  ::ClientToScreen(page.m_hWnd, &button);
  ::ClientToScreen(page.m_hWnd, &empty);
  zorbel::ui::MouseMove(button);
  zorbel::ui::MouseButton(button, VK_LBUTTON, true);
  zorbel::ui::MouseButton(button, VK_LBUTTON, false);
  Pump(300, [] { return false; });
  CDropWnd& drop = *combo.GetDropWnd();
  ASSERT_TRUE(drop.IsWindowVisible());

  GiveFocus(otherX);
  Pump(400, [] { return false; });
  EXPECT_TRUE(drop.IsWindowVisible()) << "a focus move between our own windows closed the list";

  ASSERT_TRUE(foreign.TakeFocus());
  Pump(2000, [&] { return !drop.IsWindowVisible(); });
  EXPECT_FALSE(drop.IsWindowVisible());
  Pump(200, [] { return false; });
  EXPECT_TRUE(page.picks.empty());
  CString caption;
  combo.GetWindowText(caption);
  EXPECT_STREQ(caption, "Bypass");

  // A press on the page gives it the focus; away and back, it has it again.
  GiveFocus(pageX);
  Pump(300, [] { return false; });
  zorbel::ui::MouseMove(empty);
  zorbel::ui::MouseButton(empty, VK_LBUTTON, true);
  zorbel::ui::MouseButton(empty, VK_LBUTTON, false);
  Pump(100, [] { return false; });
  ASSERT_EQ(::GetFocus(), page.m_hWnd);
  ASSERT_TRUE(foreign.TakeFocus());
  Pump(2000, [] { return ::GetFocus() == nullptr; });
  EXPECT_EQ(::GetFocus(), nullptr);
  GiveFocus(pageX);
  Pump(2000, [&] { return ::GetFocus() == page.m_hWnd; });
  EXPECT_EQ(::GetFocus(), page.m_hWnd);

  page.DestroyWindow();
  other.DestroyWindow();
}

}  // namespace
