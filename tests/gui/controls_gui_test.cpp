// Every standard control in the program's dark palette in a real window on Xvfb, painted through
// the ordinary paint messages; the screen is saved as a PNG in the test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/ipaddressctrl.h"
#include "platform/ui/controls/listbox.h"
#include "platform/ui/controls/listctrl.h"
#include "platform/ui/controls/progressctrl.h"
#include "platform/ui/controls/spinbuttonctrl.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/wndtree.h"
#include "tests/gui/xvfb.h"

using namespace guitest;

namespace {

constexpr COLORREF kDialog = 0x1E160F;
constexpr COLORREF kFieldBack = 0x322614;
constexpr COLORREF kFieldText = 0xB4A683;

// A dark top-level window that hands its controls the dark field colours, as the pages do.
class DarkWindow : public CWnd {
 public:
  CBrush brush{kFieldBack};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC) {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      dc->SetTextColor(kFieldText);
      dc->SetBkColor(kFieldBack);
      dc->SetBkMode(TRANSPARENT);
      return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
    }
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect r;
      GetClientRect(&r);
      dc.FillSolidRect(&r, kDialog);
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(OnXvfb, EveryStandardControlPaintsInTheDarkPalette) {
  DarkWindow win;
  ASSERT_TRUE(
      win.CreateEx(0, nullptr, "controls", WS_POPUP | WS_VISIBLE, 40, 40, 420, 300, nullptr, nullptr));
  CStatic label;
  CButton push, group;
  CEdit edit, disabled;
  CSpinButtonCtrl spin;
  CListBox list;
  CComboBox combo;
  CListCtrl report;
  CIPAddressCtrl ip;
  CProgressCtrl progress;
  ASSERT_TRUE(label.Create("增益 Gain", WS_VISIBLE | SS_LEFT, CRect(10, 10, 90, 26), &win, 1));
  ASSERT_TRUE(push.Create("OK", WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(170, 8, 240, 32), &win, IDOK));
  ASSERT_TRUE(group.Create("Limits", WS_VISIBLE | BS_GROUPBOX, CRect(250, 4, 410, 90), &win, 3));
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 40, 80, 60), &win, 4));
  ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_ARROWKEYS, CRect(80, 40, 96, 60), &win, 5));
  ASSERT_TRUE(disabled.Create(WS_VISIBLE | WS_BORDER, CRect(100, 40, 170, 60), &win, 6));
  ASSERT_TRUE(
      list.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(10, 70, 120, 150), &win, 7));
  ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(130, 70, 240, 170), &win, 8));
  ASSERT_TRUE(
      report.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(10, 160, 250, 280), &win, 9));
  ASSERT_TRUE(ip.Create(WS_VISIBLE | WS_BORDER, CRect(260, 110, 400, 130), &win, 10));
  ASSERT_TRUE(progress.Create(WS_VISIBLE | WS_BORDER, CRect(260, 140, 400, 156), &win, 11));

  edit.SetWindowText("-12.0dB");
  spin.SetBuddy(&edit);
  disabled.SetWindowText("off");
  disabled.EnableWindow(FALSE);
  for (const char* s : {"Flat", "Rock", "流行", "Jazz", "Vocal"}) list.AddString(s);
  list.SetCurSel(2);
  combo.AddString("1-模式");
  combo.AddString("2-Mode B");
  combo.SetCurSel(1);
  report.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  report.SetBkColor(RGB(255, 255, 255));
  report.SetTextColor(RGB(255, 255, 255));
  report.SetTextBkColor(RGB(109, 136, 147));
  report.InsertColumn(0, "No.", LVCFMT_CENTER, 50);
  report.InsertColumn(1, "File", LVCFMT_CENTER, 179);
  report.InsertItem(0, "1");
  report.SetItemText(0, 1, "preset.zbdat");
  ip.SetWindowText("127.0.0.1");
  progress.SetRange(0, 10);
  progress.SetPos(5);
  win.Invalidate();
  Pump(700, [] { return false; });  // painted through WM_PAINT and presented

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-controls-dark.png";
  EXPECT_TRUE(SaveScreen(server.Display(), win.m_hWnd, out));

  // The window's own background, and the fields on the brush the window handed out.
  EXPECT_EQ(SurfacePixel(win.m_hWnd, 200, 290), kDialog);
  EXPECT_EQ(SurfacePixel(win.m_hWnd, 88, 11), kFieldBack);    // label
  EXPECT_EQ(SurfacePixel(win.m_hWnd, 395, 112), kFieldBack);  // IP field inside its frame
  // Half of the progress bar is filled.
  EXPECT_NE(SurfacePixel(win.m_hWnd, 295, 148), SurfacePixel(win.m_hWnd, 365, 148));
  // The report row sits on its text background.
  EXPECT_EQ(SurfacePixel(win.m_hWnd, 120, 190), RGB(109, 136, 147));

  win.DestroyWindow();
}

}  // namespace
