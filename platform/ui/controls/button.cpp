/*
 * Runs the button control behind CButton: push, default push, owner-drawn and group-box styles.
 * CButton::DefWindowProc hands each message to Control::Run with ButtonControl, whose Dispatch
 * turns mouse, space-key, focus and BM_ messages into pushed, tracking and check state and then
 * repaints. Three things send BN_CLICKED through NotifyCommand: a mouse release inside the button,
 * a space release after a space press, and BM_CLICK on an enabled button. For owner-drawn buttons
 * the parent gets WM_DRAWITEM, and CButton::OnChildNotify answers that by calling DrawItem.
 */
#include "platform/ui/controls/button.h"

#include "platform/gfx/dc.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

// Calls RegisterStandardControls during static initialisation; the comma expression yields a bool
// to store.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

namespace zorbel::controls {

class ButtonControl final : public Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The button type is the style's BS_TYPEMASK bits.
  DWORD Type() const { return wnd()->GetStyle() & BS_TYPEMASK; }
  bool IsGroupBox() const { return Type() == BS_GROUPBOX; }
  bool Inside(LPARAM lParam) const;
  void SetPushed(bool pushed);

  void OnLButtonDown();
  void OnMouseMove(LPARAM lParam);
  void OnLButtonUp(LPARAM lParam);
  void OnKeyDown(WPARAM vk);
  void OnKeyUp(WPARAM vk);
  void OnSetFocus();
  void OnKillFocus();
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetDlgCode() const;
  LRESULT OnGetState() const;
  void OnSetCheck(WPARAM check);
  void OnSetStyle(WPARAM style, LPARAM redraw);
  void OnClick();
  void OnPaint(CDC& dc, const CRect& rc) override;
  void PaintOwnerDraw(CDC& dc, const CRect& rc);
  void PaintGroupBox(CDC& dc, const CRect& rc);
  void PaintPushButton(CDC& dc, const CRect& rc);

  bool m_pushed = false;    // drawn pressed
  bool m_tracking = false;  // the left button went down on us and we hold the capture
  // Set only by a space press on this button; only while it is set does a space release click.
  bool m_spaceDown = false;
  bool m_focus = false;
  // The value last given by BM_SETCHECK, returned as is by BM_GETCHECK and merged into
  // BM_GETSTATE.
  UINT m_check = BST_UNCHECKED;
};

LRESULT ButtonControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press is a click of its own
      OnLButtonDown();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(lParam);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_KEYUP:
      OnKeyUp(wParam);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus();
      return 0;
    case WM_ENABLE:
      wnd()->Invalidate(FALSE);
      return 0;
    case WM_SETTEXT:
      return OnSetText(wParam, lParam);
    case WM_GETDLGCODE:
      return OnGetDlgCode();
    case BM_GETSTATE:
      return OnGetState();
    case BM_SETSTATE:
      SetPushed(wParam != 0);
      return 0;
    case BM_GETCHECK:
      return m_check;
    case BM_SETCHECK:
      OnSetCheck(wParam);
      return 0;
    case BM_SETSTYLE:
      OnSetStyle(wParam, lParam);
      return 0;
    case BM_CLICK:
      OnClick();
      return 0;
    default:
      // Everything else goes to the default handling, which includes storing the text.
      return Default(message, wParam, lParam);
  }
}

bool ButtonControl::Inside(LPARAM lParam) const {
  CRect rc;
  wnd()->GetClientRect(&rc);
  return rc.PtInRect(CPoint(lParam)) != FALSE;
}

void ButtonControl::SetPushed(bool pushed) {
  // Repaints only when the state actually changes.
  if (m_pushed == pushed) return;
  m_pushed = pushed;
  wnd()->Invalidate(FALSE);
}

void ButtonControl::OnLButtonDown() {
  // A group box takes no focus or capture and never shows as pressed.
  if (IsGroupBox()) return;
  wnd()->SetFocus();
  // With the capture held, moves and the release still reach the button after the pointer leaves
  // it.
  wnd()->SetCapture();
  m_tracking = true;
  SetPushed(true);
}

void ButtonControl::OnMouseMove(LPARAM lParam) {
  // While tracking, dragging off the button shows it raised, and dragging back on shows it pressed
  // again.
  if (m_tracking) SetPushed(Inside(lParam));
}

void ButtonControl::OnLButtonUp(LPARAM lParam) {
  // A release with no press of ours before it does nothing.
  if (!m_tracking) return;
  m_tracking = false;
  // Decided from the release point: letting go outside the button cancels the click.
  const bool click = Inside(lParam);
  SetPushed(false);
  // The capture is released only if the button still holds it.
  if (CWnd::GetCapture() == wnd()) ReleaseCapture();
  if (click) NotifyCommand(wnd(), BN_CLICKED);
}

void ButtonControl::OnKeyDown(WPARAM vk) {
  if (vk != VK_SPACE || IsGroupBox()) return;
  m_spaceDown = true;
  SetPushed(true);
}

void ButtonControl::OnKeyUp(WPARAM vk) {
  // A space release without a space press on this button is ignored.
  if (vk != VK_SPACE || !m_spaceDown) return;
  m_spaceDown = false;
  SetPushed(false);
  NotifyCommand(wnd(), BN_CLICKED);
}

void ButtonControl::OnSetFocus() {
  m_focus = true;
  wnd()->Invalidate(FALSE);
}

void ButtonControl::OnKillFocus() {
  m_focus = false;
  // Losing the focus cancels a space press and a mouse track without clicking; the Invalidate
  // below shows the raised state.
  m_spaceDown = false;
  if (m_tracking) {
    m_tracking = false;
    if (CWnd::GetCapture() == wnd()) ReleaseCapture();
  }
  m_pushed = false;
  wnd()->Invalidate(FALSE);
}

LRESULT ButtonControl::OnSetText(WPARAM wParam, LPARAM lParam) {
  // The default handling stores the text first; then the whole button is invalidated with
  // Invalidate's default argument, where the other repaints here pass FALSE.
  const LRESULT r = Default(WM_SETTEXT, wParam, lParam);
  wnd()->Invalidate();
  return r;
}

LRESULT ButtonControl::OnGetDlgCode() const {
  // Dialog navigation sees a group box as static text, and each other button as a default or
  // non-default push button according to its type.
  if (IsGroupBox()) return DLGC_STATIC;
  return DLGC_BUTTON | (Type() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT ButtonControl::OnGetState() const {
  // The flags are merged: a checked button that is pressed and unfocused gives BST_CHECKED |
  // BST_PUSHED.
  return m_check | (m_pushed ? BST_PUSHED : 0) | (m_focus ? BST_FOCUS : 0);
}

void ButtonControl::OnSetCheck(WPARAM check) {
  m_check = static_cast<UINT>(check);
  wnd()->Invalidate(FALSE);
}

void ButtonControl::OnSetStyle(WPARAM style, LPARAM redraw) {
  // Replaces only the low 16 style bits, which hold the button's styles; the window style bits
  // above them stay.
  wnd()->ModifyStyle(0xFFFF, static_cast<DWORD>(style) & 0xFFFF);
  if (redraw) wnd()->Invalidate(FALSE);
}

void ButtonControl::OnClick() {
  // A disabled button ignores BM_CLICK.
  if (wnd()->IsWindowEnabled()) NotifyCommand(wnd(), BN_CLICKED);
}

void ButtonControl::OnPaint(CDC& dc, const CRect& rc) {
  // Owner-drawn buttons skip the font selection; the parent paints them.
  if (Type() == BS_OWNERDRAW) {
    PaintOwnerDraw(dc, rc);
    return;
  }
  // The control font is selected around both kinds of paint and the old font is put back
  // afterwards.
  CFont* oldFont = dc.SelectObject(ControlFont(wnd()));
  if (IsGroupBox())
    PaintGroupBox(dc, rc);
  else
    PaintPushButton(dc, rc);
  dc.SelectObject(oldFont);
}

void ButtonControl::PaintOwnerDraw(CDC& dc, const CRect& rc) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(wnd()->GetDlgCtrlID());
  dis.itemID = 0;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (m_pushed ? ODS_SELECTED : 0) | (m_focus ? ODS_FOCUS : 0) |
                  (wnd()->IsWindowEnabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = wnd()->m_hWnd;
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = rc;
  // Without a parent, nothing is drawn.
  if (HWND parent = ::GetParent(wnd()->m_hWnd))
    ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void ButtonControl::PaintGroupBox(CDC& dc, const CRect& rc) {
  CString text;
  wnd()->GetWindowText(text);
  HBRUSH brush = RequestColours(wnd(), &dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
  // The height of "Ag" serves as the line height; the frame starts half a line down, so the
  // caption sits across its top edge.
  const int th = dc.GetTextExtent("Ag", 2).cy;
  CRect frame = rc;
  frame.top += th / 2;
  DrawEdge3d(&dc, frame, true);
  frame.DeflateRect(1, 1);
  DrawEdge3d(&dc, frame, false);
  if (text.IsEmpty()) return;
  const int tw = dc.GetTextExtent(text).cx;
  const DWORD style = wnd()->GetStyle();
  // The caption starts 8 pixels from the left; BS_CENTER, which is both the left and right bits,
  // centres it, and BS_RIGHT alone places it 8 from the right. With width 200 and caption 60,
  // centred gives 70 and right gives 132.
  int x = 8;
  if ((style & BS_CENTER) == BS_CENTER)
    x = (rc.Width() - tw) / 2;
  else if (style & BS_RIGHT)
    x = rc.Width() - tw - 8;
  CRect tr(x - 2, 0, x + tw + 2, th);
  // Clears 2 pixels on each side of the caption with the background brush, so the frame line does
  // not run through the text.
  FillWith(&dc, tr, brush);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(x, 0, text);
}

void ButtonControl::PaintPushButton(CDC& dc, const CRect& rc) {
  CString text;
  wnd()->GetWindowText(text);
  HBRUSH brush = RequestColours(wnd(), &dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
  FillWith(&dc, rc, brush);
  CRect face = rc;
  // A default or focused button gets a one-pixel frame in COLOR_WINDOWFRAME, with the 3D edge
  // drawn inside it.
  if (Type() == BS_DEFPUSHBUTTON || m_focus) {
    CBrush black(GetSysColor(COLOR_WINDOWFRAME));
    dc.FrameRect(&face, &black);
    face.DeflateRect(1, 1);
  }
  DrawEdge3d(&dc, face, m_pushed);
  dc.SetBkMode(TRANSPARENT);
  if (!wnd()->IsWindowEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  CRect tr = face;
  // When pressed, the caption moves one pixel right and one down, along with the sunken edge.
  if (m_pushed) tr.OffsetRect(1, 1);
  dc.DrawText(text, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace zorbel::controls

IMPLEMENT_DYNAMIC(CButton, CWnd)
BEGIN_MESSAGE_MAP(CButton, CWnd)
END_MESSAGE_MAP()

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Creates a window of class "Button"; its messages then arrive through DefWindowProc below.
  return zorbel::controls::CreateChildControl(this, "Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
// Draws nothing here, yet OnChildNotify still reports WM_DRAWITEM as handled.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // A WM_DRAWITEM that carries its structure goes to DrawItem and returns TRUE; any other
  // notification goes to CWnd.
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message that reaches the default procedure goes to Control::Run with ButtonControl, and
  // from there to Dispatch above.
  return zorbel::controls::Control::Run<zorbel::controls::ButtonControl>(this, message, wParam, lParam);
}
