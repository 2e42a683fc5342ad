/*
 * Registers mic B's dialog resources when built; refresh and curve handlers have empty bodies.
 */
#include "pages/settings/hidemicbdlg.h"

CHideMicBDlg::CHideMicBDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterHideMicBDialog();
}

void CHideMicBDlg::RefreshFromData() {}

void CHideMicBDlg::UpdateFilterFromCurve(int) {}

void CHideMicBDlg::UpdateFilterQFromCurve(int) {}
