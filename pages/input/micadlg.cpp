/*
 * Registers the mic A dialog with the resources; the refresh, channel and curve handlers are
 * empty.
 */
#include "pages/input/micadlg.h"

CMicADlg::CMicADlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterMicADialog(); }

void CMicADlg::RefreshFromData() {}

void CMicADlg::SelectChannel(int) {}

void CMicADlg::UpdateFilterFromCurve(int) {}

void CMicADlg::UpdateFilterQFromCurve(int) {}
