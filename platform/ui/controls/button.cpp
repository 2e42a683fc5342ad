#include "platform/ui/controls/button.h"

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/window.h"

namespace {

struct ButtonState : zorbel::controls::ControlState {
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the left button went down on us and we hold the capture
  bool spaceDown = false;
  bool focus = false;
  UINT check = BST_UNCHECKED;
};

ButtonState& S(HWND h) { return zorbel::controls::StateOf<ButtonState>(h); }

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CButton, CWnd)
BEGIN_MESSAGE_MAP(CButton, CWnd)
END_MESSAGE_MAP()

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, "Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight, 0); }
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  const DWORD type = GetStyle() & BS_TYPEMASK;
  const bool groupBox = type == BS_GROUPBOX;
  auto setPushed = [this](bool pushed) {
    ButtonState& s = S(m_hWnd);
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    Invalidate(FALSE);
  };
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press is a click of its own
      if (groupBox) return 0;
      SetFocus();
      SetCapture();
      S(m_hWnd).tracking = true;
      setPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (S(m_hWnd).tracking) {
        CRect rc;
        GetClientRect(&rc);
        setPushed(rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      ButtonState& s = S(m_hWnd);
      if (!s.tracking) return 0;
      s.tracking = false;
      CRect rc;
      GetClientRect(&rc);
      const bool click = rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
      setPushed(false);
      if (GetCapture() == this) ReleaseCapture();
      if (click) NotifyCommand(this, BN_CLICKED);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !groupBox) {
        S(m_hWnd).spaceDown = true;
        setPushed(true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && S(m_hWnd).spaceDown) {
        S(m_hWnd).spaceDown = false;
        setPushed(false);
        NotifyCommand(this, BN_CLICKED);
      }
      return 0;
    case WM_SETFOCUS:
      S(m_hWnd).focus = true;
      Invalidate(FALSE);
      return 0;
    case WM_KILLFOCUS: {
      ButtonState& s = S(m_hWnd);
      s.focus = false;
      s.spaceDown = false;
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == this) ReleaseCapture();
      }
      s.pushed = false;
      Invalidate(FALSE);
      return 0;
    }
    case WM_ENABLE:
      Invalidate(FALSE);
      return 0;
    case WM_SETTEXT: {
      const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
      Invalidate();
      return r;
    }
    case WM_GETDLGCODE:
      if (groupBox) return DLGC_STATIC;
      return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETSTATE: {
      const ButtonState& s = S(m_hWnd);
      return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      setPushed(wParam != 0);
      return 0;
    case BM_GETCHECK:
      return S(m_hWnd).check;
    case BM_SETCHECK:
      S(m_hWnd).check = static_cast<UINT>(wParam);
      Invalidate(FALSE);
      return 0;
    case BM_SETSTYLE:
      ModifyStyle(0xFFFF, static_cast<DWORD>(wParam) & 0xFFFF);
      if (lParam) Invalidate(FALSE);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled()) NotifyCommand(this, BN_CLICKED);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      CRect rc;
      GetClientRect(&rc);
      const ButtonState s = S(m_hWnd);
      if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemID = 0;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) |
                        (IsWindowEnabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rc;
        if (HWND parent = ::GetParent(m_hWnd))
          ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return 0;
      }
      CString text;
      GetWindowText(text);
      CFont* oldFont = dc.SelectObject(ControlFont(this));
      if (groupBox) {
        HBRUSH brush = RequestColours(this, &dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
        const int th = dc.GetTextExtent("Ag", 2).cy;
        CRect frame = rc;
        frame.top += th / 2;
        DrawEdge3d(&dc, frame, true);
        frame.DeflateRect(1, 1);
        DrawEdge3d(&dc, frame, false);
        if (!text.IsEmpty()) {
          const int tw = dc.GetTextExtent(text).cx;
          int x = 8;
          if ((GetStyle() & BS_CENTER) == BS_CENTER)
            x = (rc.Width() - tw) / 2;
          else if (GetStyle() & BS_RIGHT)
            x = rc.Width() - tw - 8;
          CRect tr(x - 2, 0, x + tw + 2, th);
          FillWith(&dc, tr, brush);
          dc.SetBkMode(TRANSPARENT);
          dc.TextOut(x, 0, text);
        }
      } else {
        HBRUSH brush = RequestColours(this, &dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
        FillWith(&dc, rc, brush);
        CRect face = rc;
        if (type == BS_DEFPUSHBUTTON || s.focus) {
          CBrush black(GetSysColor(COLOR_WINDOWFRAME));
          dc.FrameRect(&face, &black);
          face.DeflateRect(1, 1);
        }
        DrawEdge3d(&dc, face, s.pushed);
        dc.SetBkMode(TRANSPARENT);
        if (!IsWindowEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        CRect tr = face;
        if (s.pushed) tr.OffsetRect(1, 1);
        dc.DrawText(text, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
      dc.SelectObject(oldFont);
      return 0;
    }
    case WM_NCDESTROY:
      DropState(m_hWnd);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
