#include "pages/settings/hidedlg.h"

CHideDlg::CHideDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterHideDialog(); }

BOOL CHideDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitControls();
  return TRUE;
}

void CHideDlg::ShowCurrentPage() {}

void CHideDlg::InitControls() {
  if (m_HideMusicDlg.GetSafeHwnd() != nullptr) return;
  m_HideMusicDlg.Create(CHideMusicDlg::IDD, this);
  m_HideMicADlg.Create(CHideMicADlg::IDD, this);
  m_HideMicBDlg.Create(CHideMicBDlg::IDD, this);
  m_HideSystemSettingDlg.Create(CHideSystemSettingDlg::IDD, this);
}
