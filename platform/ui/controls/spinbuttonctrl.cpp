#include "platform/ui/controls/spinbuttonctrl.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/clock.h"
#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/window.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 0x7F51;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
// Held for this long, a step grows to the given delta.
struct Accel {
  std::uint64_t afterMicros;
  int delta;
};
constexpr Accel kAccel[] = {{5'000'000, 20}, {2'000'000, 5}, {0, 1}};

struct UpDownState : zorbel::controls::ControlState {
  HWND buddy = nullptr;
  int lower = 0, upper = 100, pos = 0;
  int held = 0;  // +1 upper / right arrow held, -1 lower / left, 0 none
  bool repeating = false;
  std::uint64_t heldSince = 0;
};

UpDownState& S(HWND h) { return zorbel::controls::StateOf<UpDownState>(h); }

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
BEGIN_MESSAGE_MAP(CSpinButtonCtrl, CWnd)
END_MESSAGE_MAP()

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, UPDOWN_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)));
}
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}
DWORD CSpinButtonCtrl::GetRange() const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0));
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const DWORD r = GetRange();
  lower = static_cast<short>(HIWORD(r));
  upper = static_cast<short>(LOWORD(r));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
int CSpinButtonCtrl::SetPos(int nPos) {
  return static_cast<short>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0))));
}
int CSpinButtonCtrl::GetPos() const {
  return static_cast<short>(LOWORD(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0)));
}
int CSpinButtonCtrl::SetPos32(int nPos) {
  return static_cast<int>(SendMessage(UDM_SETPOS32, 0, static_cast<LPARAM>(nPos)));
}
int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const {
  return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  const DWORD style = GetStyle();
  const bool horizontal = (style & UDS_HORZ) != 0;

  auto setPos = [style](UpDownState& s, int pos) {
    const int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
    if (pos > hi) pos = (style & UDS_WRAP) ? lo : hi;
    if (pos < lo) pos = (style & UDS_WRAP) ? hi : lo;
    const int old = s.pos;
    s.pos = pos;
    if ((style & UDS_SETBUDDYINT) && s.buddy) {
      CString text;
      text.Format("%d", pos);
      ::SetWindowText(s.buddy, text);
    }
    return old;
  };
  // One step: the parent may refuse it (a non-zero answer); otherwise the position moves.
  auto step = [&](int delta) {
    UpDownState& s = S(m_hWnd);
    NMUPDOWN nm;
    nm.iPos = s.pos;
    nm.iDelta = delta;
    if (NotifyParent(this, &nm.hdr, UDN_DELTAPOS)) return;
    if (!::IsWindow(m_hWnd)) return;
    setPos(S(m_hWnd), s.pos + nm.iDelta);
  };
  auto arrowAt = [&](LPARAM lp) {
    CRect rc;
    GetClientRect(&rc);
    if (horizontal) return GET_X_LPARAM(lp) >= rc.Width() / 2 ? 1 : -1;
    return GET_Y_LPARAM(lp) < rc.Height() / 2 ? 1 : -1;
  };
  auto stopHolding = [this] {
    UpDownState& s = S(m_hWnd);
    if (!s.held) return;
    s.held = 0;
    s.repeating = false;
    KillTimer(kRepeatTimer);
    if (GetCapture() == this) ReleaseCapture();
    Invalidate(FALSE);
  };

  switch (message) {
    case UDM_SETBUDDY: {
      UpDownState& s = S(m_hWnd);
      HWND old = s.buddy;
      s.buddy = reinterpret_cast<HWND>(wParam);
      if (style & UDS_ARROWKEYS)
        SetArrowKeysBuddy(s.buddy, m_hWnd);
      else
        ClearArrowKeysBuddy(m_hWnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(S(m_hWnd).buddy);
    case UDM_SETRANGE:
      S(m_hWnd).upper = static_cast<short>(LOWORD(lParam));
      S(m_hWnd).lower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(S(m_hWnd).upper), static_cast<WORD>(S(m_hWnd).lower));
    case UDM_SETRANGE32:
      S(m_hWnd).lower = static_cast<int>(wParam);
      S(m_hWnd).upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = S(m_hWnd).lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = S(m_hWnd).upper;
      return 0;
    case UDM_SETPOS:
      return setPos(S(m_hWnd), static_cast<short>(LOWORD(lParam)));
    case UDM_SETPOS32:
      return setPos(S(m_hWnd), static_cast<int>(lParam));
    case UDM_GETPOS:
      return MAKELONG(static_cast<WORD>(S(m_hWnd).pos), 0);
    case UDM_GETPOS32:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return S(m_hWnd).pos;
    case WM_KEYDOWN:
      // Comes from the buddy too (arrow-keys style), whether or not we are visible.
      if (wParam == VK_UP || (horizontal && wParam == VK_RIGHT))
        step(1);
      else if (wParam == VK_DOWN || (horizontal && wParam == VK_LEFT))
        step(-1);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (S(m_hWnd).held) return 0;
      // A press on an arrow puts the user in the buddy edit, as a click in it would: the step
      // then lands in the field the user sees it change.
      const HWND buddy = S(m_hWnd).buddy;
      if (buddy && ::GetFocus() != buddy && ::IsWindowEnabled(buddy) &&
          dynamic_cast<CEdit*>(CWnd::FromHandle(buddy)))
        ::SetFocus(buddy);
      if (!::IsWindow(m_hWnd)) return 0;
      UpDownState& s = S(m_hWnd);
      s.held = arrowAt(lParam);
      s.heldSince = zorbel::Clock().NowMicros();
      s.repeating = false;
      SetCapture();
      Invalidate(FALSE);
      SetTimer(kRepeatTimer, kFirstRepeatMs);
      step(s.held);
      return 0;
    }
    case WM_TIMER: {
      if (wParam != kRepeatTimer) return 0;
      UpDownState& s = S(m_hWnd);
      if (!s.held) {
        KillTimer(kRepeatTimer);
        return 0;
      }
      if (!s.repeating) {
        s.repeating = true;
        SetTimer(kRepeatTimer, kRepeatMs);
      }
      const std::uint64_t heldFor = zorbel::Clock().NowMicros() - s.heldSince;
      int delta = 1;
      for (const Accel& a : kAccel)
        if (heldFor >= a.afterMicros) {
          delta = a.delta;
          break;
        }
      step(s.held * delta);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
      stopHolding();
      return 0;
    case WM_ENABLE:
      if (!wParam) stopHolding();
      Invalidate(FALSE);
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
      const UpDownState& s = S(m_hWnd);
      CRect up = rc, down = rc;
      up.bottom = down.top = rc.top + rc.Height() / 2;
      const COLORREF face = GetSysColor(COLOR_BTNFACE);
      const COLORREF arrow = GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
      CBrush arrowBrush(arrow);
      CPen arrowPen(PS_SOLID, 1, arrow);
      CBrush* oldBrush = dc.SelectObject(&arrowBrush);
      CPen* oldPen = dc.SelectObject(&arrowPen);
      for (int which : {1, -1}) {
        CRect r = horizontal ? (which > 0 ? CRect(rc.left + rc.Width() / 2, rc.top, rc.right, rc.bottom)
                                          : CRect(rc.left, rc.top, rc.left + rc.Width() / 2, rc.bottom))
                             : (which > 0 ? up : down);
        dc.FillSolidRect(&r, face);
        DrawEdge3d(&dc, r, s.held == which);
        const CPoint c = r.CenterPoint();
        const int k = std::max(1, std::min(r.Width(), r.Height()) / 4);
        POINT tri[3];
        if (horizontal) {
          const int d = which > 0 ? 1 : -1;
          tri[0] = {c.x + d * k, c.y};
          tri[1] = {c.x - d * k, c.y - k};
          tri[2] = {c.x - d * k, c.y + k};
        } else {
          const int d = which > 0 ? -1 : 1;
          tri[0] = {c.x, c.y + d * k};
          tri[1] = {c.x - k, c.y - d * k};
          tri[2] = {c.x + k, c.y - d * k};
        }
        dc.Polygon(tri, 3);
      }
      dc.SelectObject(oldPen);
      dc.SelectObject(oldBrush);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(kRepeatTimer);
      ClearArrowKeysBuddy(m_hWnd);
      return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_NCDESTROY:
      ClearArrowKeysBuddy(m_hWnd);
      DropState(m_hWnd);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
