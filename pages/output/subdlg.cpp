/*
 * Defines CSubDlg's constructor, which registers the subwoofer dialog, and four methods that
 * ignore their argument and do nothing.
 */
#include "pages/output/subdlg.h"

CSubDlg::CSubDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterSubDialog(); }

void CSubDlg::RefreshFromData(int) {}

void CSubDlg::SelectChannel(int) {}

void CSubDlg::UpdateFilterFromCurve(int) {}

void CSubDlg::UpdateFilterQFromCurve(int) {}
