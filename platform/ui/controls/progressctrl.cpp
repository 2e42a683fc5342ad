/*
 * The progress bar's behaviour. CProgressCtrl's members send PBM_ requests to their own window,
 * and DefWindowProc passes them to Control::Run with ProgressControl as the handler type.
 * ProgressControl::Dispatch keeps the range and position, and marks the window for repainting when
 * either changes. OnPaint draws the filled part in proportion to the position.
 */
#include "platform/ui/controls/progressctrl.h"

#include <algorithm>

#include "platform/gfx/dc.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"

namespace {

// Registers the standard class names while this file's statics are initialised.
// RegisterStandardControls runs its body only once, so other callers add nothing.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

namespace zorbel::controls {

class ProgressControl final : public Control {
 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Moves inside the range; the position before.
  int MoveTo(int pos);
  LRESULT OnSetRange(UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint(CDC& dc, const CRect& rc) override;

  int m_lower = 0, m_upper = 100, m_pos = 0;
};

LRESULT ProgressControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
      return OnSetRange(message, wParam, lParam);
    case PBM_GETRANGE:
      // A nonzero wParam asks for the lower bound and zero asks for the upper one. GetRange
      // depends on this, passing TRUE and then FALSE.
      return wParam ? m_lower : m_upper;
    case PBM_SETPOS:
      return MoveTo(static_cast<int>(wParam));
    case PBM_GETPOS:
      return m_pos;
    default:
      return Default(message, wParam, lParam);
  }
}

int ProgressControl::MoveTo(int pos) {
  const int old = m_pos;
  // The range may be reversed, so the bounds come from min and max. For example, with a range of
  // 100..0, a position of 150 becomes 100.
  m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
  if (m_pos != old) wnd()->Invalidate(FALSE);
  return old;
}

LRESULT ProgressControl::OnSetRange(UINT message, WPARAM wParam, LPARAM lParam) {
  // The old range is returned as two 16-bit words, lower in the low word. For example, 0..100
  // gives 0x00640000.
  const LRESULT old = MAKELPARAM(static_cast<WORD>(m_lower), static_cast<WORD>(m_upper));
  if (message == PBM_SETRANGE) {
    // The short cast sign-extends, so a 16-bit -5 stays -5 rather than 65531.
    m_lower = static_cast<short>(LOWORD(lParam));
    m_upper = static_cast<short>(HIWORD(lParam));
  } else {
    m_lower = static_cast<int>(wParam);
    m_upper = static_cast<int>(lParam);
  }
  // This re-clamps the current position into the new range. The repaint below runs even if the
  // position did not move, because the bar's scale changed.
  MoveTo(m_pos);
  wnd()->Invalidate(FALSE);
  return old;
}

void ProgressControl::OnPaint(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  // The span is computed in long long so a wide range such as INT_MIN..INT_MAX cannot overflow. An
  // empty or reversed range draws only the background.
  const long long span = static_cast<long long>(m_upper) - m_lower;
  if (span <= 0) return;
  const int inner = rc.Width() - 2;
  // The fill sits inside a one-pixel border. For example, a width of 102 gives an inner width of
  // 100; with range 0..100 and position 40, 40 pixels are filled.
  const int filled = static_cast<int>(inner * (static_cast<long long>(m_pos) - m_lower) / span);
  if (filled > 0)
    dc.FillSolidRect(rc.left + 1, rc.top + 1, filled, rc.Height() - 2, GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace zorbel::controls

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
  nLower = static_cast<int>(::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, 0));
  nUpper = static_cast<int>(::SendMessage(m_hWnd, PBM_GETRANGE, FALSE, 0));
}
int CProgressCtrl::SetPos(int nPos) {
  return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos)));
}
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that reach the default procedure go to ProgressControl, including every PBM_ request
  // sent above.
  return zorbel::controls::Control::Run<zorbel::controls::ProgressControl>(this, message, wParam, lParam);
}
