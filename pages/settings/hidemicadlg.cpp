/*
 * Registers mic A's dialog resources when built; refresh and curve handlers have empty bodies.
 */
#include "pages/settings/hidemicadlg.h"

CHideMicADlg::CHideMicADlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterHideMicADialog();
}

void CHideMicADlg::RefreshFromData() {}

void CHideMicADlg::UpdateFilterFromCurve(int) {}

void CHideMicADlg::UpdateFilterQFromCurve(int) {}
