#include "controls/numspin.h"

#include "controls/numedit.h"
#include "controls/skin.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/window.h"

namespace {
constexpr COLORREF kFrame = 0x42341E;
constexpr COLORREF kField = 0x322614;
}  // namespace

BEGIN_MESSAGE_MAP(CNumSpin, CSpinButtonCtrl)
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_PAINT()
END_MESSAGE_MAP()

CNumEdit* CNumSpin::Buddy() const { return dynamic_cast<CNumEdit*>(CSpinButtonCtrl::GetBuddy()); }

CWnd* CNumSpin::SetBuddy(CWnd* pBuddy) { return CSpinButtonCtrl::SetBuddy(pBuddy); }

CWnd* CNumSpin::GetBuddy() const { return CSpinButtonCtrl::GetBuddy(); }

void CNumSpin::GetRange32(int& lower, int& upper) const { CSpinButtonCtrl::GetRange32(lower, upper); }

void CNumSpin::SetRange32(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (CNumEdit* buddy = Buddy()) {
    buddy->SetRange(nLower, nUpper);
    m_nBuddyKind = buddy->GetKind();
  }
  CSpinButtonCtrl::SetRange32(nLower, nUpper);
}

int CNumSpin::GetPos() {
  if (CNumEdit* buddy = Buddy()) m_nPos = buddy->GetPos();
  return m_nPos;
}

void CNumSpin::SetPos(int nPos) {
  if (nPos > m_nUpper || nPos < m_nLower) return;
  m_nPos = nPos;
  if (CNumEdit* buddy = Buddy()) buddy->SetPos(nPos);
}

BOOL CNumSpin::GetBuddyModify() {
  CNumEdit* buddy = Buddy();
  return buddy != nullptr && buddy->GetModify();
}

void CNumSpin::NotifyParent() { zorbel::controls::SendValueChanged(this); }

void CNumSpin::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  CNumEdit* buddy = Buddy();
  // Steps act only while the user is in the field.
  if (buddy == nullptr || CWnd::GetFocus() != buddy) return;
  int b = GetBuddyModify() ? GetPos() : m_nPos;
  const int delta = reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta;
  const int mode = buddy->GetStepMode();
  if (m_nBuddyKind == CNumEdit::kLinearStep && mode != 1) {
    // A held arrow's accelerated steps do not scale the step mode.
    if (delta == 1) b += mode;
    if (delta == -1) b -= mode;
  } else {
    b += delta;
  }
  if (b > m_nUpper) b = m_nUpper;
  if (b < m_nLower) b = m_nLower;
  if (b != m_nPos) {
    m_nPos = b;
    m_bChanged = TRUE;
  }
  buddy->SetPos(m_nPos);
  // A key step is reported at once, also at a limit; a held arrow by the timer and the release.
  if (!m_bHeld) NotifyParent();
}

void CNumSpin::OnLButtonDown(UINT nFlags, CPoint point) {
  SetTimer(kNoticeTimer, m_nRepeatMs, nullptr);
  m_bHeld = TRUE;
  Invalidate();
  SetCapture();
  CSpinButtonCtrl::OnLButtonDown(nFlags, point);
}

void CNumSpin::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bHeld = FALSE;
  KillTimer(kNoticeTimer);
  if (m_bChanged) {
    m_bChanged = FALSE;
    NotifyParent();
  }
  Invalidate();
  ::ReleaseCapture();
  CSpinButtonCtrl::OnLButtonUp(nFlags, point);
}

void CNumSpin::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kNoticeTimer && m_bChanged && GetParent() != nullptr) {
    m_bChanged = FALSE;
    NotifyParent();
  }
  CSpinButtonCtrl::OnTimer(nIDEvent);
}

void CNumSpin::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  dc.SetBkMode(TRANSPARENT);
  CBrush frame(kFrame);
  dc.FrameRect(&rc, &frame);
  dc.FillSolidRect(&rc, kField);
  dc.Draw3dRect(&rc, kFrame, kFrame);

  CPen seam(PS_SOLID, 2, kField);
  CPen* oldPen = dc.SelectObject(&seam);
  dc.MoveTo(0, 0);
  dc.LineTo(0, h - 2);

  dc.SelectObject(oldPen);
  // The arrow heads cover the pixels of the outlined triangles (tips at the middle column, bases
  // five pixels in from the sides, three from the middle row), drawn as shapes at the scale.
  const int half = static_cast<int>(h * 0.5);
  zorbel::DrawArrow(dc, CRect(5, 2, w - 4, half - 2), zorbel::ArrowWay::kUp, zorbel::controls::kArrowColour);
  zorbel::DrawArrow(dc, CRect(5, half + 3, w - 4, h - 2), zorbel::ArrowWay::kDown,
                    zorbel::controls::kArrowColour);
}
