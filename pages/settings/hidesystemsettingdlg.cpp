#include "pages/settings/hidesystemsettingdlg.h"

CHideSystemSettingDlg::CHideSystemSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterHideSystemSettingDialog();
}

void CHideSystemSettingDlg::RefreshFromData() {}
