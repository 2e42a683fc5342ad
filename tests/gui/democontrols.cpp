/*
 * Registers window classes named "Static" and "Button" whose factories build the demo's own static
 * and button windows, so dialog items naming those classes get them; also gives the demo dialog
 * its message map and background paint. A static paints only its text. A button keeps a pressed
 * flag from mouse down to mouse up, paints a darker face while it is set, and turns a completed
 * press into a BN_CLICKED for its parent. That notification reaches DemoDialog::OnConnect through
 * the map below.
 */
#include "tests/gui/democontrols.h"

#include <map>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/window.h"
#include "platform/ui/wndclass.h"
#include "tests/gui/demodialog.h"

namespace guitest {
namespace {

using guitest::kDemoButtonFace;
using guitest::kDemoText;

class DemoStatic : public CWnd {
 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDemoText);
    CFont* old = dc.SelectObject(GetFont());
    // Only the low two style bits choose the alignment: the SS_CENTER status item in the demo
    // template is centred, the SS_LEFT title is not.
    dc.DrawText(text, &r, ((GetStyle() & 0x3) == 1 ? DT_CENTER : 0) | DT_SINGLELINE | DT_VCENTER);
    // Puts back the font the DC had, so the selected font is not left in the paint DC.
    dc.SelectObject(old);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DemoStatic, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class DemoButton : public CWnd {
 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_down ? RGB(0x30, 0x30, 0x30) : kDemoButtonFace);
    CString text;
    GetWindowText(text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDemoText);
    CFont* old = dc.SelectObject(GetFont());
    dc.DrawText(text, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(old);
  }
  afx_msg void OnLButtonDown(UINT, CPoint) {
    m_down = true;
    // Capture sends the release here even when the pointer has left the button, so the pressed
    // flag is always cleared.
    SetCapture();
    Invalidate();
  }
  afx_msg void OnLButtonUp(UINT, CPoint p) {
    const bool was = m_down;
    m_down = false;
    ReleaseCapture();
    Invalidate();
    CRect r;
    GetClientRect(&r);
    // The point is in client coordinates: a release outside the button, or one without a press
    // here first, sends no click.
    if (was && r.PtInRect(p))
      GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                               reinterpret_cast<LPARAM>(m_hWnd));
  }
  bool m_down = false;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DemoButton, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

}  // namespace

void RegisterDemoControls() {
  WindowClassInfo s;
  s.create = [] { return static_cast<CWnd*>(new DemoStatic); };
  zorbel::ui::RegisterWindowClass("Static", s);
  WindowClassInfo b;
  b.cursor = LoadCursor(nullptr, IDC_HAND);
  b.create = [] { return static_cast<CWnd*>(new DemoButton); };
  zorbel::ui::RegisterWindowClass("Button", b);
}

}  // namespace guitest

namespace guitest {

BEGIN_MESSAGE_MAP(DemoDialog, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_BN_CLICKED(guitest::IDC_DEMO_CONNECT, OnConnect)
END_MESSAGE_MAP()

void DemoDialog::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // Covers the whole client area; OnEraseBkgnd returns TRUE, so nothing is erased before this
  // fill.
  dc.FillSolidRect(&r, guitest::kDemoBackground);
}

}  // namespace guitest
