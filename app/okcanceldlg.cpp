/*
 * Runs a modal yes/no box whose answer lives in four global confirm flags rather than in DoModal's
 * return. The constructor clears the flags, only the OK handler sets them to 1, and every other
 * way out leaves them at 0. SetTexts must come before DoModal, since OnInitDialog copies the
 * strings into the statics. Ask bundles construction, texts and the modal run.
 */
#include "app/okcanceldlg.h"

#include "app/barstyle.h"
#include "model/questionanswers.h"
#include "platform/gfx/dc.h"

namespace {

constexpr COLORREF kBackColor = 0x646464;
constexpr COLORREF kTextColor = 0xFFFFFF;
constexpr UINT kButtonFace = 275;

// One answer goes to all four flags, so whichever kind of question the caller asked, its own flag
// holds the result.
void SetAnswer(int answer) {
  g_ConfirmLock = answer;
  g_ConfirmRecall = answer;
  g_ConfirmDelete = answer;
  g_ConfirmEQReset = answer;
}

}  // namespace

BEGIN_MESSAGE_MAP(COkCancelDlg, CDialog)
ON_BN_CLICKED(IDC_OKCANCEL_OK, COkCancelDlg::OnOkButton)
ON_BN_CLICKED(IDC_OKCANCEL_CANCEL, COkCancelDlg::OnCancelButton)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COkCancelDlg::COkCancelDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  zorbel::resources::RegisterOkCancelDialog();
  SetAnswer(0);
}

void COkCancelDlg::Ask(const CString& title, const CString& question) {
  COkCancelDlg dlg;
  dlg.SetTexts(title, question);
  dlg.DoModal();
}

void COkCancelDlg::SetTexts(const CString& title, const CString& question) {
  m_strTitle = title;
  m_strQuestion = question;
}

void COkCancelDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OKCANCEL_TITLE, m_stcTitle);
  DDX_Control(pDX, IDC_OKCANCEL_QUESTION, m_stcQuestion);
  DDX_Control(pDX, IDC_OKCANCEL_OK, m_btnOk);
  DDX_Control(pDX, IDC_OKCANCEL_CANCEL, m_btnCancel);
}

BOOL COkCancelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_stcTitle.SetTextColor(kTextColor);
  m_stcQuestion.SetTextColor(kTextColor);
  m_stcTitle.SetWindowText(m_strTitle);
  m_stcQuestion.SetWindowText(m_strQuestion);
  for (CXPButton* b : {&m_btnOk, &m_btnCancel}) {
    SetFaces(*b, kButtonFace, kButtonFace);
    // Both states share one face, so the check only fixes the look. The captions are black.
    SetButtonState(b, 0x000000, TRUE);
  }
  SetFocus();  // not the OK button: Space on an unseen focus would answer yes
  // FALSE tells the dialog manager that the focus was set here, so it does not move it to the
  // first control.
  return FALSE;
}

BOOL COkCancelDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape answer no wherever the focus is: the dialog manager would click a focused OK.
  const bool mine = pMsg->hwnd == m_hWnd || IsChild(CWnd::FromHandle(pMsg->hwnd));
  // Only keys aimed at this box or its controls are taken. Keys for other windows pass on to the
  // base class.
  if (mine && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void COkCancelDlg::OnOkButton() {
  SetAnswer(1);
  EndDialog(IDOK);
}

void COkCancelDlg::OnCancelButton() {
  SetAnswer(0);
  EndDialog(IDCANCEL);
}

void COkCancelDlg::OnPaint() { PaintBackground(*this, kBackColor); }

// Skipping the erase avoids a flash, since OnPaint fills the whole client area anyway.
BOOL COkCancelDlg::OnEraseBkgnd(CDC*) { return TRUE; }
