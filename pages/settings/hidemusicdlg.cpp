/*
 * Registers music's dialog resources when built; refresh and curve handlers have empty bodies.
 */
#include "pages/settings/hidemusicdlg.h"

CHideMusicDlg::CHideMusicDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterHideMusicDialog();
}

void CHideMusicDlg::RefreshFromData() {}

void CHideMusicDlg::UpdateFilterFromCurve(int) {}

void CHideMusicDlg::UpdateFilterQFromCurve(int) {}
