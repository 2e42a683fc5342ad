#include "pages/output/dynamiceqdlg.h"

CDynamicEQDlg::CDynamicEQDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterDynamicEQDialog();
}

void CDynamicEQDlg::RefreshFromData() {}

void CDynamicEQDlg::RefreshEQ() {}

void CDynamicEQDlg::UpdateFilterFromCurve(int) {}

void CDynamicEQDlg::UpdateFilterQFromCurve(int) {}
