#include "pages/input/echodlg.h"

CEchoDlg::CEchoDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterEchoDialog(); }

void CEchoDlg::RefreshFromData(int) {}

void CEchoDlg::SelectChannel(int) {}

void CEchoDlg::UpdateFilterFromCurve(int) {}

void CEchoDlg::UpdateFilterQFromCurve(int) {}
