#include "link/updatedatadlg.h"

int g_UpdateDlgBusy = 0;

using namespace zorbel::link;

CUpdateDataDlg::CUpdateDataDlg(CWnd* pOwner) : CWaitPopupDlg(IDD, pOwner) {}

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

void CUpdateDataDlg::Hide() {
  m_nBlinkCount = 0;
  // The pending auto-hide is dropped with the showing it belonged to, and so is the busy mark it
  // would have cleared.
  if (m_bAutoHide) g_UpdateDlgBusy = 0;
  CWaitPopupDlg::Hide();
}

void CUpdateDataDlg::OnAutoHide() {
  m_bAutoHide = FALSE;
  g_UpdateDlgBusy = 0;
  CWaitPopupDlg::OnAutoHide();
}
