#include "pages/settings/volumedlg.h"

#include "model/modelglobals.h"

CVolumeDlg::CVolumeDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterVolumeDialog(); }

BOOL CVolumeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_mainControlDlg.Create(CMainControlDlg::IDD, this);
  m_mainControlDlg.MoveWindow(0, 35, 240, 533);
  m_mainControlDlg.ShowWindow(SW_SHOW);
  m_systemSettingDlg.Create(CSystemSettingDlg::IDD, this);
  m_systemSettingDlg.MoveWindow(0, 35, 240, 533);
  return TRUE;
}

void CVolumeDlg::ShowCurrentPage() {
  if (m_mainControlDlg.GetSafeHwnd() == nullptr) return;
  m_mainControlDlg.ShowWindow(g_CurVolumePage == 0 ? SW_SHOW : SW_HIDE);
  m_systemSettingDlg.ShowWindow(g_CurVolumePage == 0 ? SW_HIDE : SW_SHOW);
}
