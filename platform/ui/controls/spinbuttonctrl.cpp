/*
 * Implements the up-down control behind CSpinButtonCtrl: its window messages reach
 * SpinControl::Dispatch through DefWindowProc, which routes range, position and buddy requests to
 * small handlers and sends keyboard, mouse and timer input to Step. Each step first goes to the
 * parent as UDN_DELTAPOS. Only when that answer is zero does SetPos clamp or wrap the new position
 * and, with UDS_SETBUDDYINT, write it into the buddy's text. A press captures the pointer and
 * starts one timer whose first tick switches it to fast repeats; m_held, m_repeating and
 * m_heldSince carry that state until StopHolding clears it.
 */
#include "platform/ui/controls/spinbuttonctrl.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/clock.h"
#include "platform/gfx/dc.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/ctlcommon.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/window.h"

namespace {

// Id of the repeat timer; OnTimer ignores ticks with any other id.
constexpr UINT_PTR kRepeatTimer = 0x7F51;
// Delay before the first repeat; that first tick rearms the same timer at kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
// Held for this long, a step grows to the given delta.
struct Accel {
  std::uint64_t afterMicros;
  int delta;
};
// Ordered from the longest hold down, so OnTimer takes the first threshold the hold has passed: 3
// s held gives 5 (2 s passed, 5 s not) and 6 s gives 20; the {0, 1} entry catches every shorter
// hold.
constexpr Accel kAccel[] = {{5'000'000, 20}, {2'000'000, 5}, {0, 1}};

// Runs RegisterStandardControls during static initialisation whenever this file is linked in; the
// bool exists only to force that call.
[[maybe_unused]] const bool kRegistered = (zorbel::controls::RegisterStandardControls(), true);

}  // namespace

namespace zorbel::controls {

class SpinControl final : public Control {
 public:
  // Undoes the arrow-keys hook on the buddy also when no WM_DESTROY reached OnDestroy;
  // LetGoOfBuddy only clears a hook that still points at m_self, so a second call changes nothing.
  ~SpinControl() override { LetGoOfBuddy(); }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(CDC& dc, const CRect& rc) override;

 private:
  DWORD Style() const { return wnd()->GetStyle(); }
  bool IsHorizontal() const { return (Style() & UDS_HORZ) != 0; }

  // Moves to `pos` (wrapping or stopping at the ends); the position before.
  int SetPos(int pos);
  // One step: the parent may refuse it (a non-zero answer); otherwise the position moves.
  void Step(int delta);
  // +1 for the upper (right) arrow under the point, -1 for the other.
  int ArrowAt(LPARAM lParam) const;
  void StopHolding();
  // An arrow-keys buddy edit stops sending us its Up and Down.
  void LetGoOfBuddy();

  LRESULT OnSetBuddy(WPARAM buddy);
  void OnSetRange32(WPARAM lower, LPARAM upper);
  void OnGetRange32(WPARAM lower, LPARAM upper) const;
  LRESULT OnGetPos32(LPARAM error) const;
  void OnKeyDown(WPARAM vk);
  void OnLButtonDown(LPARAM lParam);
  void OnTimer(WPARAM id);
  void OnEnable(WPARAM enabled);
  void OnDestroy();

  HWND m_buddy = nullptr;
  HWND m_self = nullptr;  // for letting go of the buddy when the window is gone
  // The bounds may be stored in either order; SetPos orders them before clamping.
  int m_lower = 0, m_upper = 100, m_pos = 0;
  int m_held = 0;  // +1 upper / right arrow held, -1 lower / left, 0 none
  bool m_repeating = false;
  // Clock microseconds at the press; OnTimer measures the hold from here to choose the
  // acceleration.
  std::uint64_t m_heldSince = 0;
};

// Double clicks count as fresh presses, so a quick second click still steps; button release and
// focus loss both end a hold, and WM_DESTROY cleans up before the default handling runs.
LRESULT SpinControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETBUDDY:
      return OnSetBuddy(wParam);
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(m_buddy);
    case UDM_SETRANGE32:
      OnSetRange32(wParam, lParam);
      return 0;
    case UDM_GETRANGE32:
      OnGetRange32(wParam, lParam);
      return 0;
    case UDM_GETPOS32:
      return OnGetPos32(lParam);
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(lParam);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
      StopHolding();
      return 0;
    case WM_ENABLE:
      OnEnable(wParam);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return Default(message, wParam, lParam);
    default:
      return Default(message, wParam, lParam);
  }
}

// Clamps or wraps once, not modulo: with range 0..10 and UDS_WRAP, 11 and 25 both become 0 and -3
// becomes 10; without it 11 becomes 10 and -3 becomes 0. A range set as 10..0 behaves the same
// because lo and hi are reordered.
int SpinControl::SetPos(int pos) {
  const DWORD style = Style();
  const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
  if (pos > hi) pos = (style & UDS_WRAP) ? lo : hi;
  if (pos < lo) pos = (style & UDS_WRAP) ? hi : lo;
  const int old = m_pos;
  m_pos = pos;
  // The buddy's text follows the position only with UDS_SETBUDDYINT and a buddy set.
  if ((style & UDS_SETBUDDYINT) && m_buddy) {
    CString text;
    text.Format("%d", pos);
    ::SetWindowText(m_buddy, text);
  }
  return old;
}

void SpinControl::Step(int delta) {
  // The handle is saved before notifying because the parent's handler may destroy this window; the
  // IsWindow check then stops the step before members are used.
  const HWND self = wnd()->m_hWnd;
  NMUPDOWN nm;
  nm.iPos = m_pos;
  nm.iDelta = delta;
  // iPos carries the position before the step, and the parent may rewrite nm.iDelta: the adjusted
  // delta is what gets applied. A non-zero answer cancels the step.
  if (NotifyParent(wnd(), &nm.hdr, UDN_DELTAPOS)) return;
  if (!::IsWindow(self)) return;
  SetPos(m_pos + nm.iDelta);
}

// Splits the client area in half: vertically the top half is +1, horizontally the right half is
// +1. A 20-pixel-high control gives +1 for y 0..9 and -1 for y 10..19.
int SpinControl::ArrowAt(LPARAM lParam) const {
  CRect rc;
  wnd()->GetClientRect(&rc);
  if (IsHorizontal()) return GET_X_LPARAM(lParam) >= rc.Width() / 2 ? 1 : -1;
  return GET_Y_LPARAM(lParam) < rc.Height() / 2 ? 1 : -1;
}

// Returns at once when nothing is held, so a release or focus loss without a press does nothing.
// The redraw shows the arrow released.
void SpinControl::StopHolding() {
  if (!m_held) return;
  m_held = 0;
  m_repeating = false;
  wnd()->KillTimer(kRepeatTimer);
  // Capture is released only while this control holds it, leaving any other window's capture
  // alone.
  if (CWnd::GetCapture() == wnd()) ReleaseCapture();
  wnd()->Invalidate(FALSE);
}

// Clears the hook only when the buddy's arrow-keys target is still this control, so a buddy since
// claimed by another up-down keeps its hook.
void SpinControl::LetGoOfBuddy() {
  if (m_buddy && ArrowKeysUpDownOf(m_buddy) == m_self) SetArrowKeysUpDown(m_buddy, nullptr);
}

// Returns the previous buddy handle. The new buddy gets the arrow-keys hook only with
// UDS_ARROWKEYS; a null buddy just detaches.
LRESULT SpinControl::OnSetBuddy(WPARAM buddy) {
  LetGoOfBuddy();
  const HWND old = m_buddy;
  m_buddy = reinterpret_cast<HWND>(buddy);
  m_self = wnd()->m_hWnd;
  if (m_buddy && (Style() & UDS_ARROWKEYS)) SetArrowKeysUpDown(m_buddy, m_self);
  return reinterpret_cast<LRESULT>(old);
}

// Stores both bounds as given, without ordering them or touching the current position.
void SpinControl::OnSetRange32(WPARAM lower, LPARAM upper) {
  m_lower = static_cast<int>(lower);
  m_upper = static_cast<int>(upper);
}

// Either pointer may be null; only the non-null ones are written.
void SpinControl::OnGetRange32(WPARAM lower, LPARAM upper) const {
  if (lower) *reinterpret_cast<int*>(lower) = m_lower;
  if (upper) *reinterpret_cast<int*>(upper) = m_upper;
}

// Always reports success through the optional flag, since the position is held here and not read
// back from the buddy.
LRESULT SpinControl::OnGetPos32(LPARAM error) const {
  if (error) *reinterpret_cast<BOOL*>(error) = FALSE;
  return m_pos;
}

void SpinControl::OnKeyDown(WPARAM vk) {
  // Comes from the buddy too (arrow-keys style), whether or not we are visible.
  const bool horizontal = IsHorizontal();
  // Horizontal controls take both Up/Down and Right/Left; vertical ones ignore Left and Right.
  if (vk == VK_UP || (horizontal && vk == VK_RIGHT))
    Step(1);
  else if (vk == VK_DOWN || (horizontal && vk == VK_LEFT))
    Step(-1);
}

void SpinControl::OnLButtonDown(LPARAM lParam) {
  // A second press while an arrow is held is ignored, so the hold and its timer are not restarted.
  if (m_held) return;
  // A press on an arrow puts the user in the buddy edit, as a click in it would: the step then
  // lands in the field the user sees it change.
  const HWND self = wnd()->m_hWnd;
  // Focus moves only to a buddy that is an enabled edit and not already focused.
  if (m_buddy && ::GetFocus() != m_buddy && ::IsWindowEnabled(m_buddy) &&
      dynamic_cast<CEdit*>(CWnd::FromHandle(m_buddy)))
    ::SetFocus(m_buddy);
  // Setting the focus runs other windows' handlers, which may destroy this control; the saved
  // handle shows whether it still exists.
  if (!::IsWindow(self)) return;
  m_held = ArrowAt(lParam);
  m_heldSince = zorbel::Clock().NowMicros();
  m_repeating = false;
  wnd()->SetCapture();
  wnd()->Invalidate(FALSE);
  // The first step happens at once; the timer's first tick, 400 ms later, starts the repeats.
  wnd()->SetTimer(kRepeatTimer, kFirstRepeatMs);
  Step(m_held);
}

// The first tick only rearms the timer at the faster rate, then steps like every later tick; a
// tick that arrives after the hold ended kills the timer.
void SpinControl::OnTimer(WPARAM id) {
  if (id != kRepeatTimer) return;
  if (!m_held) {
    wnd()->KillTimer(kRepeatTimer);
    return;
  }
  if (!m_repeating) {
    m_repeating = true;
    wnd()->SetTimer(kRepeatTimer, kRepeatMs);
  }
  // Example: 2.5 s after the press heldFor is 2,500,000, the 5 s entry fails and the 2 s entry
  // matches, so the step is m_held * 5.
  const std::uint64_t heldFor = zorbel::Clock().NowMicros() - m_heldSince;
  int delta = 1;
  for (const Accel& a : kAccel)
    if (heldFor >= a.afterMicros) {
      delta = a.delta;
      break;
    }
  Step(m_held * delta);
}

// Disabling cancels any hold; both enabling and disabling redraw, since the arrow colour depends
// on the enabled state.
void SpinControl::OnEnable(WPARAM enabled) {
  if (!enabled) StopHolding();
  wnd()->Invalidate(FALSE);
}

// Stops the repeat timer and releases the buddy hook while the window still exists.
void SpinControl::OnDestroy() {
  wnd()->KillTimer(kRepeatTimer);
  LetGoOfBuddy();
}

// Draws each half filled with the button face, with a 3D edge pressed while that arrow is held,
// and an arrow in a square of side 2k+1 at its centre: a 16x10 half gives k = 2 and a 5x5 square.
void SpinControl::OnPaint(CDC& dc, const CRect& rc) {
  const bool horizontal = IsHorizontal();
  CRect up = rc, down = rc;
  up.bottom = down.top = rc.top + rc.Height() / 2;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Disabled controls draw their arrows in the grey-text colour.
  const COLORREF arrow = GetSysColor(wnd()->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int which : {1, -1}) {
    CRect r = horizontal ? (which > 0 ? CRect(rc.left + rc.Width() / 2, rc.top, rc.right, rc.bottom)
                                      : CRect(rc.left, rc.top, rc.left + rc.Width() / 2, rc.bottom))
                         : (which > 0 ? up : down);
    dc.FillSolidRect(&r, face);
    DrawEdge3d(&dc, r, m_held == which);
    const CPoint c = r.CenterPoint();
    const int k = std::max(1, std::min(r.Width(), r.Height()) / 4);
    using zorbel::ArrowWay;
    const ArrowWay way = horizontal ? (which > 0 ? ArrowWay::kRight : ArrowWay::kLeft)
                                    : (which > 0 ? ArrowWay::kUp : ArrowWay::kDown);
    zorbel::DrawArrow(dc, CRect(c.x - k, c.y - k, c.x + k + 1, c.y + k + 1), way, arrow);
  }
}

}  // namespace zorbel::controls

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
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), static_cast<LPARAM>(nUpper));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const {
  return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return zorbel::controls::Control::Run<zorbel::controls::SpinControl>(this, message, wParam, lParam);
}
