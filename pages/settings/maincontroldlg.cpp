#include "pages/settings/maincontroldlg.h"

CMainControlDlg::CMainControlDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterMainControlDialog();
}

void CMainControlDlg::RefreshFromData() {}
