#include "platform/ui/controls/progressctrl.h"

#include <algorithm>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/ctlcommon.h"

namespace {

struct ProgressState : zorbel::controls::ControlState {
  int lower = 0, upper = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT_COLOUR, bk = CLR_DEFAULT_COLOUR;
  static constexpr COLORREF CLR_DEFAULT_COLOUR = 0xFF000000;
};

ProgressState& S(HWND h) { return zorbel::controls::StateOf<ProgressState>(h); }

[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
BEGIN_MESSAGE_MAP(CProgressCtrl, CWnd)
END_MESSAGE_MAP()

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return zorbel::controls::CreateChildControl(this, PROGRESS_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange(short nLower, short nUpper) {
  SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper)));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  const ProgressState& s = S(m_hWnd);
  nLower = s.lower;
  nUpper = s.upper;
}
int CProgressCtrl::SetPos(int nPos) {
  return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos)));
}
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::OffsetPos(int nPos) {
  return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos)));
}
int CProgressCtrl::SetStep(int nStep) {
  return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep)));
}
int CProgressCtrl::StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clr) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, clr));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clr) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, clr));
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zorbel::controls;
  auto moveTo = [this](int pos) {
    ProgressState& s = S(m_hWnd);
    const int old = s.pos;
    s.pos = std::clamp(pos, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
    if (s.pos != old) Invalidate(FALSE);
    return old;
  };
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      ProgressState& s = S(m_hWnd);
      const LRESULT old = MAKELPARAM(static_cast<WORD>(s.lower), static_cast<WORD>(s.upper));
      if (message == PBM_SETRANGE) {
        s.lower = static_cast<short>(LOWORD(lParam));
        s.upper = static_cast<short>(HIWORD(lParam));
      } else {
        s.lower = static_cast<int>(wParam);
        s.upper = static_cast<int>(lParam);
      }
      moveTo(s.pos);
      Invalidate(FALSE);
      return old;
    }
    case PBM_GETRANGE:
      return wParam ? S(m_hWnd).lower : S(m_hWnd).upper;
    case PBM_SETPOS:
      return moveTo(static_cast<int>(wParam));
    case PBM_DELTAPOS:
      return moveTo(S(m_hWnd).pos + static_cast<int>(wParam));
    case PBM_GETPOS:
      return S(m_hWnd).pos;
    case PBM_SETSTEP: {
      const int old = S(m_hWnd).step;
      S(m_hWnd).step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Stepping past the end starts again from the beginning.
      ProgressState& s = S(m_hWnd);
      int next = s.pos + s.step;
      if (next > s.upper) next = s.lower + (next - s.upper);
      if (next < s.lower) next = s.upper - (s.lower - next);
      return moveTo(next);
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      COLORREF& c = message == PBM_SETBARCOLOR ? S(m_hWnd).bar : S(m_hWnd).bk;
      const COLORREF old = c;
      c = static_cast<COLORREF>(lParam);
      Invalidate(FALSE);
      return old;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
    case WM_PAINT: {
      zorbel::controls::ControlPaint paint(this, message, wParam);
      if (!paint.dc()) return 0;
      CDC& dc = *paint.dc();
      CRect rc;
      GetClientRect(&rc);
      const ProgressState s = S(m_hWnd);
      const COLORREF bk = s.bk == ProgressState::CLR_DEFAULT_COLOUR ? GetSysColor(COLOR_BTNFACE) : s.bk;
      const COLORREF bar = s.bar == ProgressState::CLR_DEFAULT_COLOUR ? GetSysColor(COLOR_HIGHLIGHT) : s.bar;
      dc.FillSolidRect(&rc, bk);
      const long long span = static_cast<long long>(s.upper) - s.lower;
      if (span > 0) {
        const int inner = rc.Width() - 2;
        const int filled = static_cast<int>(inner * (static_cast<long long>(s.pos) - s.lower) / span);
        if (filled > 0) dc.FillSolidRect(rc.left + 1, rc.top + 1, filled, rc.Height() - 2, bar);
      }
      return 0;
    }
    case WM_NCDESTROY:
      DropState(m_hWnd);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
