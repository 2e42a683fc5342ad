/*
 * Shows a blinking wait dialog that holds its owner's input while visible, and hides it on an
 * auto-hide timer or on request. Show resets the blink and wait state, takes the owner hold and
 * starts the blink timer, plus the auto-hide timer when m_bAutoHide is set. HoldUntilEnded and
 * EndWait put off the hide: an auto-hide that fires while a wait is owed only sets m_bTimeUp, and
 * the later EndWait re-arms the auto-hide timer so the hide happens then.
 */
#include "link/waitpopup.h"

#include "platform/gfx/dc.h"

using namespace zorbel::link;

BEGIN_MESSAGE_MAP(CWaitPopupDlg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CWaitPopupDlg::CWaitPopupDlg(UINT nIDTemplate, CWnd* pOwner)
    : CDialog(nIDTemplate, pOwner), m_pOwner(pOwner) {}

BOOL CWaitPopupDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  zorbel::resources::RegisterLinkDialogs();
  return CDialog::Create(nIDTemplate, pParentWnd);
}

void CWaitPopupDlg::Show() {
  m_nBlinkCount = 0;
  m_bWaitOwed = FALSE;
  m_bTimeUp = FALSE;
  ShowWindow(SW_SHOW);
  if (m_pOwner != nullptr) m_ownerHold.Hold(m_pOwner->GetSafeHwnd());
  SetTimer(kBlinkTimer, kBlinkMs);
  if (m_bAutoHide) SetTimer(kAutoHideTimer, static_cast<UINT>(m_nAutoHideMs));
}

void CWaitPopupDlg::Hide() {
  // A pending auto-hide must not run after this and touch the owner again.
  KillTimer(kAutoHideTimer);
  m_bAutoHide = FALSE;
  m_bWaitOwed = FALSE;
  m_bTimeUp = FALSE;
  m_ownerHold.Release();
  KillTimer(kBlinkTimer);
  ShowWindow(SW_HIDE);
}

void CWaitPopupDlg::OnAutoHide() {
  m_bAutoHide = FALSE;
  KillTimer(kAutoHideTimer);
  // While a wait is owed the pop-up stays and the owner stays held; m_bTimeUp tells EndWait that
  // the auto-hide time has already gone by.
  if (m_bWaitOwed) {
    m_bTimeUp = TRUE;
    return;
  }
  Hide();
}

void CWaitPopupDlg::HoldUntilEnded() {
  if (m_ownerHold.Held()) m_bWaitOwed = TRUE;
}

void CWaitPopupDlg::EndWait(int ms) {
  if (!m_bWaitOwed) return;
  m_bWaitOwed = FALSE;
  // If the auto-hide time has not come yet, its timer is still armed and OnAutoHide, now finding
  // no wait owed, hides the pop-up when it fires.
  if (!m_bTimeUp) return;
  m_bAutoHide = TRUE;
  // A negative delay is clamped to zero, so EndWait(-5) arms a 0 ms timer and the pop-up goes on
  // the next timer pass.
  SetTimer(kAutoHideTimer, static_cast<UINT>(ms < 0 ? 0 : ms));
}

void CWaitPopupDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kBlinkTimer) {
    ++m_nBlinkCount;
    // Odd ticks are dim and even ticks bright, so with 200 ms ticks one dim-and-bright cycle takes
    // 400 ms.
    m_stcText.SetTextColor(m_nBlinkCount % 2 != 0 ? kWaitDimTextColor : kWaitBrightTextColor);
    m_stcText.SetBkColor(kWaitBackColor);
  }
  // The m_bAutoHide test drops an auto-hide tick that was already queued when Hide or OnAutoHide
  // cleared the flag.
  if (nIDEvent == kAutoHideTimer && m_bAutoHide) OnAutoHide();
  CDialog::OnTimer(nIDEvent);
}

void CWaitPopupDlg::OnPaint() {
  CPaintDC dc(this);
  ValidateRect(nullptr);  // also when no window layer stands behind the paint DC
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kWaitBackColor);
}

// OnPaint fills the whole client rectangle itself, so the background erase is skipped.
BOOL CWaitPopupDlg::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }
