#include "pages/settings/hideonedlg.h"

CHideOneDlg::CHideOneDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterHideOneDialog();
}

void CHideOneDlg::RefreshFromData() {}

void CHideOneDlg::UpdateFilterFromCurve(int) {}

void CHideOneDlg::UpdateFilterQFromCurve(int) {}

void CHideOneDlg::UpdateMicFilterFromCurve(int) {}

void CHideOneDlg::UpdateMicFilterQFromCurve(int) {}
