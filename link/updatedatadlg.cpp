#include "link/updatedatadlg.h"

#include "platform/gfx/dc.h"

int g_UpdateDlgBusy = 0;

using namespace zorbel::link;

BEGIN_MESSAGE_MAP(CUpdateDataDlg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CUpdateDataDlg::CUpdateDataDlg(CWnd* pOwner) : CDialog(IDD, pOwner), m_pOwner(pOwner) {}

BOOL CUpdateDataDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  zorbel::resources::RegisterLinkDialogs();
  return CDialog::Create(nIDTemplate, pParentWnd);
}

void CUpdateDataDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UPDATE_DATA_TEXT, m_stcText);
}

BOOL CUpdateDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_stcText.SetTextColor(kWaitBrightTextColor);
  m_stcText.SetBkColor(kWaitBackColor);
  return TRUE;
}

void CUpdateDataDlg::SetAutoHide(int ms) {
  m_bAutoHide = TRUE;
  m_nAutoHideMs = ms < 0 ? 0 : ms;
}

void CUpdateDataDlg::Show() {
  m_nBlinkCount = 0;
  ShowWindow(SW_SHOW);
  m_ownerHold.Acquire(m_pOwner);
  SetTimer(kBlinkTimer, kBlinkMs);
  if (m_bAutoHide) SetTimer(kAutoHideTimer, static_cast<UINT>(m_nAutoHideMs));
}

void CUpdateDataDlg::Hide() {
  m_nBlinkCount = 0;
  // The pending auto-hide is dropped with the showing it belonged to, and so is the busy mark it
  // would have cleared.
  if (m_bAutoHide) g_UpdateDlgBusy = 0;
  KillTimer(kAutoHideTimer);
  m_bAutoHide = FALSE;
  m_ownerHold.Release();
  KillTimer(kBlinkTimer);
  ShowWindow(SW_HIDE);
}

void CUpdateDataDlg::OnAutoHide() {
  m_bAutoHide = FALSE;
  g_UpdateDlgBusy = 0;
  KillTimer(kAutoHideTimer);
  Hide();
}

void CUpdateDataDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kBlinkTimer) {
    ++m_nBlinkCount;
    m_stcText.SetTextColor(m_nBlinkCount % 2 != 0 ? kWaitDimTextColor : kWaitBrightTextColor);
    m_stcText.SetBkColor(kWaitBackColor);
  }
  if (nIDEvent == kAutoHideTimer && m_bAutoHide) OnAutoHide();
  CDialog::OnTimer(nIDEvent);
}

void CUpdateDataDlg::OnPaint() {
  CPaintDC dc(this);
  ValidateRect(nullptr);  // also when no window layer stands behind the paint DC
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kWaitBackColor);
}

BOOL CUpdateDataDlg::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }
