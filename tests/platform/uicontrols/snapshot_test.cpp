// Every control drawn in the program's dark palette into one picture (saved in the test output),
// with checks that each control paints with the colours its parent hands out.
#include <string>

#include "platform/gfx/gdiobj.h"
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
#include "tests/platform/uicontrols/ctltest.h"

namespace {

constexpr COLORREF kDialog = 0x1E160F;
constexpr COLORREF kFieldBack = 0x322614;
constexpr COLORREF kFieldText = 0xB4A683;

// Hands every control the dark field colours, as the program's pages do.
class DarkParent : public ctltest::Parent {
 public:
  // Made once and kept for the parent's life, because the brush handle returned below is used by
  // the control after the message returns.
  CBrush brush{kFieldBack};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // This range holds the colour messages for edits, list boxes, buttons, dialogs, scroll bars
    // and statics.
    if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC) {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      dc->SetTextColor(kFieldText);
      dc->SetBkColor(kFieldBack);
      // TRANSPARENT draws the text straight over the brush's fill, with no box of background
      // colour behind it.
      dc->SetBkMode(TRANSPARENT);
      return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
    }
    return Parent::WindowProc(message, wParam, lParam);
  }
};

class FaceButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT d) override {
    CDC* dc = CDC::FromHandle(d->hDC);
    dc->FillSolidRect(&d->rcItem, (d->itemState & ODS_SELECTED) ? 0x8A850D : 0x42341E);
    dc->SetTextColor(0xFFFFFF);
    dc->SetBkMode(TRANSPARENT);
    CRect r = d->rcItem;
    dc->DrawText("Music", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(parent.Make(CRect(0, 0, 420, 300))); }
  void TearDown() override { parent.DestroyWindow(); }

  // Draws the parent's background and then each child, bottom of the z-order first, and the
  // children's children after them.
  void Render(CDC& dc) {
    CRect pr;
    parent.GetClientRect(&pr);
    dc.FillSolidRect(&pr, kDialog);
    RenderChildren(dc, parent.m_hWnd);
  }
  void RenderChildren(CDC& dc, HWND of) {
    // Walking the list backwards paints the bottom of the z-order first, so windows above draw
    // over it.
    std::vector<HWND> kids = zorbel::ui::ChildWindows(of);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      CWnd* w = CWnd::FromHandle(*it);
      // A hidden window is skipped together with its children.
      if (!w || !w->IsWindowVisible()) continue;
      CRect wr, cr;
      w->GetWindowRect(&wr);
      parent.ScreenToClient(&wr);
      w->GetClientRect(&cr);
      // The client origin in parent coordinates differs from the window rectangle's corner by the
      // border.
      CPoint origin(0, 0);
      w->ClientToScreen(&origin);
      parent.ScreenToClient(&origin);
      // WM_PRINTCLIENT paints only the client area, so bordered controls get their frame here, on
      // the window rectangle outside the client.
      if (w->GetStyle() & WS_BORDER) {
        CBrush frame(0x42341E);
        dc.FrameRect(&wr, &frame);
      }
      // The saved state restores the viewport and clip after each child, so siblings and
      // grandchildren start unclipped. The clip keeps a child's painting inside its own client
      // rectangle.
      const int saved = dc.SaveDC();
      dc.SetViewportOrg(origin);
      dc.IntersectClipRect(0, 0, cr.Width(), cr.Height());
      w->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
      dc.RestoreDC(saved);
      // Grandchildren go through the same code, which maps every origin to the top-level parent's
      // client. The one bitmap therefore serves all depths.
      RenderChildren(dc, w->m_hWnd);
    }
  }
  // True when some pixel of the rectangle (parent coordinates) differs from `c`.
  static bool AnyPixelOtherThan(CDC& dc, const CRect& r, COLORREF c) {
    // Stops at the first differing pixel; an empty rectangle gives false.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (dc.GetPixel(x, y) != c) return true;
    return false;
  }
  // The client rectangle in the parent's client coordinates, the coordinates of the rendered
  // bitmap.
  CRect RectOf(CWnd& w) {
    CRect r;
    w.GetClientRect(&r);
    w.ClientToScreen(&r);
    parent.ScreenToClient(&r);
    return r;
  }

  zorbel::headless::TestEnvironment env;
  DarkParent parent;
};

TEST_F(SnapshotTest, EveryControlInTheDarkPalette) {
  CStatic label, picture;
  FaceButton face;
  CButton push, group;
  CEdit edit, disabled;
  CSpinButtonCtrl spin;
  CListBox list;
  CComboBox combo;
  CListCtrl report;
  CIPAddressCtrl ip;
  CProgressCtrl progress;
  ASSERT_TRUE(label.Create("Gain", WS_VISIBLE | SS_LEFT, CRect(10, 10, 90, 26), &parent, 1));
  ASSERT_TRUE(face.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(100, 8, 164, 30), &parent, 2));
  ASSERT_TRUE(push.Create("OK", WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(170, 8, 240, 32), &parent, IDOK));
  ASSERT_TRUE(group.Create("Limits", WS_VISIBLE | BS_GROUPBOX, CRect(250, 4, 410, 90), &parent, 3));
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 40, 80, 60), &parent, 4));
  ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_ARROWKEYS, CRect(80, 40, 96, 60), &parent, 5));
  ASSERT_TRUE(disabled.Create(WS_VISIBLE | WS_BORDER, CRect(100, 40, 170, 60), &parent, 6));
  ASSERT_TRUE(
      list.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(10, 70, 120, 150), &parent, 7));
  ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(130, 70, 240, 170), &parent, 8));
  ASSERT_TRUE(report.Create(WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(10, 160, 250, 280),
                            &parent, 9));
  ASSERT_TRUE(ip.Create(WS_VISIBLE | WS_BORDER, CRect(260, 110, 400, 130), &parent, 10));
  ASSERT_TRUE(progress.Create(WS_VISIBLE | WS_BORDER, CRect(260, 140, 400, 156), &parent, 11));

  edit.SetWindowText("-12.0dB");
  spin.SetBuddy(&edit);
  disabled.SetWindowText("off");
  disabled.EnableWindow(FALSE);
  for (const char* s : {"Flat", "Rock", "Pop", "Jazz", "Vocal", "Classic", "Live"}) list.AddString(s);
  list.SetCurSel(2);
  combo.AddString("1-Mode A");
  combo.AddString("2-Mode B");
  combo.SetCurSel(1);
  report.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  report.SetBkColor(RGB(255, 255, 255));
  report.SetTextColor(RGB(255, 255, 255));
  report.SetTextBkColor(RGB(109, 136, 147));
  report.InsertColumn(0, "No.", LVCFMT_CENTER, 50);
  report.InsertColumn(1, "File", LVCFMT_CENTER, 179);
  for (int i = 0; i < 3; ++i) {
    CString n;
    n.Format("%d", i + 1);
    report.InsertItem(i, n);
    report.SetItemText(i, 1, "preset.zpf");
  }
  // The report's header is disabled before painting.
  report.GetHeaderCtrl()->EnableWindow(FALSE);
  ip.SetWindowText("192.168.1.20");
  progress.SetRange(0, 10);
  progress.SetPos(5);
  // Lets pending messages settle, so the controls paint their final state.
  zorbel::headless::RunUntilIdle();

  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  CRect pr;
  parent.GetClientRect(&pr);
  // A 32-bit bitmap stores each colour unreduced, so the equality checks below compare exact
  // values.
  ASSERT_TRUE(bmp.CreateBitmap(pr.Width(), pr.Height(), 1, 32, nullptr));
  // The old bitmap is put back at the end. bmp is declared after mem and so is destroyed first,
  // and it must not still be selected then.
  CBitmap* old = mem.SelectObject(&bmp);
  Render(mem);
  EXPECT_TRUE(mem.SaveToPng((std::string(ZORBEL_TEST_OUTPUT) + "/controls_dark.png").c_str()));

  // Labels, edits and the IP field fill with the parent's brush and draw their text on it.
  for (CWnd* w : std::initializer_list<CWnd*>{&label, &edit, &ip}) {
    const CRect r = RectOf(*w);
    // A point near the top-right corner, away from the text, which starts at the left.
    EXPECT_EQ(mem.GetPixel(r.right - 2, r.top + 1), kFieldBack);
    EXPECT_TRUE(AnyPixelOtherThan(mem, r, kFieldBack));
  }
  // The owner-drawn face came from the button's own DrawItem.
  EXPECT_EQ(mem.GetPixel(RectOf(face).left + 2, RectOf(face).top + 2), COLORREF(0x42341E));
  // Progress: half of the bar is filled.
  const CRect pg = RectOf(progress);
  // Range 0 to 10 at position 5 fills half the bar: the quarter point lies in the filled part, the
  // three-quarter point outside it.
  EXPECT_NE(mem.GetPixel(pg.left + pg.Width() / 4, pg.CenterPoint().y),
            mem.GetPixel(pg.left + 3 * pg.Width() / 4, pg.CenterPoint().y));
  // Report rows on the text background, the rest of the view on the background colour.
  const CRect rv = RectOf(report);
  CRect row;
  report.GetItemRect(0, &row, LVIR_BOUNDS);
  // GetItemRect is in the report's client coordinates, hence the offset by rv.top. Three pixels
  // into row 0 shows the text background.
  EXPECT_EQ(mem.GetPixel(rv.left + 3, rv.top + row.top + 3), RGB(109, 136, 147));
  // Below the three rows, the corner shows the white set by SetBkColor.
  EXPECT_EQ(mem.GetPixel(rv.right - 3, rv.bottom - 3), RGB(255, 255, 255));
  mem.SelectObject(old);
}

}  // namespace
