#include "pages/input/recordscoredlg.h"

CRecordScoreDlg::CRecordScoreDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterRecordScoreDialog();
}

void CRecordScoreDlg::RefreshFromData() {}

void CRecordScoreDlg::RefreshEQ() {}

void CRecordScoreDlg::UpdateFilterFromCurve(int) {}

void CRecordScoreDlg::UpdateFilterQFromCurve(int) {}
