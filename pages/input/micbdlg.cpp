/*
 * Registers the mic B dialog with the resources; the refresh, channel and curve handlers are
 * empty.
 */
#include "pages/input/micbdlg.h"

CMicBDlg::CMicBDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterMicBDialog(); }

void CMicBDlg::RefreshFromData() {}

void CMicBDlg::SelectChannel(int) {}

void CMicBDlg::UpdateFilterFromCurve(int) {}

void CMicBDlg::UpdateFilterQFromCurve(int) {}
