#include "pages/input/musicdlg.h"

CMusicDlg::CMusicDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterMusicDialog(); }

void CMusicDlg::RefreshFromData(int) {}

void CMusicDlg::SelectChannel(int) {}

void CMusicDlg::UpdateFilterFromCurve(int) {}

void CMusicDlg::UpdateFilterQFromCurve(int) {}

void CMusicDlg::ShowKeyShift(int) {}
