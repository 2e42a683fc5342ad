#include "link/waitpopup.h"

#include <map>

#include "platform/gfx/dc.h"

namespace zorbel::link {

namespace {
struct HoldRecord {
  int holders = 0;
  bool restore = false;  // the owner was enabled when the first holder took it
};
std::map<HWND, HoldRecord>& Holds() {
  static std::map<HWND, HoldRecord> holds;
  return holds;
}
}  // namespace

void OwnerHold::Acquire(CWnd* owner) {
  if (m_hwnd != nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
  m_hwnd = owner->GetSafeHwnd();
  HoldRecord& rec = Holds()[m_hwnd];
  if (rec.holders++ == 0) {
    rec.restore = ::IsWindowEnabled(m_hwnd) != FALSE;
    if (rec.restore) ::EnableWindow(m_hwnd, FALSE);
  }
}

void OwnerHold::Release() {
  if (m_hwnd == nullptr) return;
  HWND hwnd = m_hwnd;
  m_hwnd = nullptr;
  auto it = Holds().find(hwnd);
  if (it == Holds().end()) return;
  if (--it->second.holders > 0) return;
  bool restore = it->second.restore;
  Holds().erase(it);
  if (restore && ::IsWindow(hwnd)) ::EnableWindow(hwnd, TRUE);
}

}  // namespace zorbel::link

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
  ShowWindow(SW_SHOW);
  m_ownerHold.Acquire(m_pOwner);
  SetTimer(kBlinkTimer, kBlinkMs);
  if (m_bAutoHide) SetTimer(kAutoHideTimer, static_cast<UINT>(m_nAutoHideMs));
}

void CWaitPopupDlg::Hide() {
  // A pending auto-hide must not run after this and touch the owner again.
  KillTimer(kAutoHideTimer);
  m_bAutoHide = FALSE;
  m_ownerHold.Release();
  KillTimer(kBlinkTimer);
  ShowWindow(SW_HIDE);
}

void CWaitPopupDlg::OnAutoHide() {
  m_bAutoHide = FALSE;
  KillTimer(kAutoHideTimer);
  Hide();
}

void CWaitPopupDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kBlinkTimer) {
    ++m_nBlinkCount;
    m_stcText.SetTextColor(m_nBlinkCount % 2 != 0 ? kWaitDimTextColor : kWaitBrightTextColor);
    m_stcText.SetBkColor(kWaitBackColor);
  }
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

BOOL CWaitPopupDlg::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }
