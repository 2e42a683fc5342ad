/*
 * Binds the wait pop-up's text control, fills it from the UI text table, and records the auto-hide
 * time that SetAutoHide arms or disarms.
 */
#include "link/connectinfodlg.h"

#include "model/datadefine.h"

CConnectInfoDlg::CConnectInfoDlg(CWnd* pOwner) : CWaitPopupDlg(IDD, pOwner) {}

void CConnectInfoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONNECT_INFO_TEXT, m_stcText);
}

BOOL CConnectInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_stcText.GetSafeHwnd() != nullptr) m_stcText.SetWindowText(g_UIText[13][20]);
  return TRUE;
}

void CConnectInfoDlg::SetAutoHide(int ms) {
  m_bAutoHide = ms >= 1 ? TRUE : FALSE;
  m_nAutoHideMs = ms;
}
