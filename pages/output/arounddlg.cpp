/*
 * Constructing the page registers the surround dialog; the other entry points ignore their
 * argument.
 */
#include "pages/output/arounddlg.h"

CAroundDlg::CAroundDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterAroundDialog(); }

void CAroundDlg::RefreshFromData(int) {}

void CAroundDlg::SelectChannel(int) {}

void CAroundDlg::UpdateFilterFromCurve(int) {}

void CAroundDlg::UpdateFilterQFromCurve(int) {}
