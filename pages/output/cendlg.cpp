/*
 * Constructing the page registers the centre dialog; the other entry points ignore their argument.
 */
#include "pages/output/cendlg.h"

CCenDlg::CCenDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterCenDialog(); }

void CCenDlg::RefreshFromData(int) {}

void CCenDlg::SelectChannel(int) {}

void CCenDlg::UpdateFilterFromCurve(int) {}

void CCenDlg::UpdateFilterQFromCurve(int) {}
