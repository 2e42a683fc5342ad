/*
 * Binds the pop-up's text control and gives it the wait colours; SetAutoHide sets the base
 * pop-up's auto-hide fields.
 */
#include "link/updatedatadlg.h"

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
  // A negative time is clamped to 0, which hides at the first tick.
  m_nAutoHideMs = ms < 0 ? 0 : ms;
}
