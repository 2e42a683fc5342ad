#include "pages/input/reverbdlg.h"

CReverbDlg::CReverbDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterReverbDialog(); }

void CReverbDlg::RefreshFromData() {}

void CReverbDlg::RefreshEQ(int) {}

void CReverbDlg::UpdateFilterFromCurve(int) {}

void CReverbDlg::UpdateFilterQFromCurve(int) {}
