/*
 * Defines CMainOutDlg's constructor, which registers the main output dialog, and four methods that
 * ignore their argument and do nothing.
 */
#include "pages/output/mainoutdlg.h"

CMainOutDlg::CMainOutDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterMainOutDialog();
}

void CMainOutDlg::RefreshFromData(int) {}

void CMainOutDlg::SelectChannel(int) {}

void CMainOutDlg::UpdateFilterFromCurve(int) {}

void CMainOutDlg::UpdateFilterQFromCurve(int) {}
