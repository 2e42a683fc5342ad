#include "pages/settings/systemsettingdlg.h"

CSystemSettingDlg::CSystemSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterSystemSettingDialog();
}

void CSystemSettingDlg::RefreshFromData() {}
