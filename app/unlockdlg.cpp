/*
 * Runs the modeless code dialog. ShowFor makes at most one on the heap and records it in
 * s_pCurrent. OnUnlock compares the typed digits with g_PanelPassword through CodeMatches; on a
 * match it selects the music page, enables the main window again and destroys itself.
 * PostNcDestroy then deletes the object, and the destructor clears s_pCurrent, so Current and
 * ShowFor see the dialog only while it exists.
 */
#include "app/unlockdlg.h"

#include <cstring>

#include "app/barstyle.h"
#include "app/switchchdlg.h"
#include "link/linkstate.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "pages/pagepointers.h"
#include "platform/gfx/dc.h"
#include "platform/ui/winapp.h"

namespace {

constexpr COLORREF kBackColor = 0x646464;
constexpr COLORREF kTextColor = 0xFFFFFF;
constexpr UINT kButtonFace = 275;

// The dialog that is up. It is set only after Create succeeds and cleared by the destructor, which
// runs from PostNcDestroy.
CUnlockDlg* s_pCurrent = nullptr;

// Overwrites a typed code before the string lets go of it.
void Wipe(CString& s) {
  const int n = s.GetLength();
  // GetBuffer(n) gives the n characters in place to zero, and ReleaseBuffer(0) then cuts the
  // length to 0; an empty string skips the memset and is only truncated.
  if (n > 0) std::memset(s.GetBuffer(n), 0, static_cast<size_t>(n));
  s.ReleaseBuffer(0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUnlockDlg, CDialog)
ON_BN_CLICKED(IDC_UNLOCK_OK, CUnlockDlg::OnUnlock)
ON_BN_CLICKED(IDC_UNLOCK_CANCEL, CUnlockDlg::OnCancelButton)
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CUnlockDlg::CUnlockDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterUnlockDialog(); }

CUnlockDlg::~CUnlockDlg() {
  if (s_pCurrent == this) s_pCurrent = nullptr;
}

CUnlockDlg* CUnlockDlg::Current() { return s_pCurrent; }

CUnlockDlg* CUnlockDlg::ShowFor(CWnd* pMainWnd) {
  // A second call while one is up makes nothing and returns the dialog already shown.
  if (s_pCurrent) return s_pCurrent;
  auto* dlg = new CUnlockDlg(pMainWnd);
  dlg->m_pMainWnd = pMainWnd;
  // On a failed Create the object is deleted here and null returned, with s_pCurrent left null.
  if (!dlg->Create(IDD, pMainWnd)) {
    delete dlg;
    return nullptr;
  }
  s_pCurrent = dlg;
  dlg->CenterWindow(pMainWnd);
  dlg->ShowWindow(SW_SHOW);
  dlg->m_editCode.SetFocus();
  return dlg;
}

bool CUnlockDlg::CodeMatches(const CString& typed, const BYTE* code) {
  if (!code || typed.GetLength() != kCodeLength) return false;
  for (int i = 0; i < kCodeLength; ++i) {
    const auto c = static_cast<BYTE>(typed[i]);
    if (c < '0' || c > '9') return false;
    // Example: a typed "7" (0x37) matches a stored byte 0x37 or 7. Any other byte, or any
    // character that is not a digit, fails at once.
    if (code[i] != c && code[i] != c - '0') return false;
  }
  return true;
}

void CUnlockDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UNLOCK_TITLE, m_stcTitle);
  DDX_Control(pDX, IDC_UNLOCK_PROMPT, m_stcPrompt);
  DDX_Control(pDX, IDC_UNLOCK_OK, m_btnOk);
  DDX_Control(pDX, IDC_UNLOCK_CANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_UNLOCK_CODE, m_editCode);
}

BOOL CUnlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_stcTitle.SetTextColor(kTextColor);
  m_stcPrompt.SetTextColor(kTextColor);
  m_editCode.SetDigitsOnly(TRUE);
  m_editCode.LimitText(kCodeLength);
  m_stcTitle.SetWindowText(g_UIText[14][0]);
  m_stcPrompt.SetWindowText(g_UIText[14][1]);
  m_btnOk.SetWindowText(g_UIText[14][2]);
  m_btnCancel.SetWindowText(g_UIText[14][3]);
  for (CXPButton* b : {&m_btnOk, &m_btnCancel}) {
    SetFaces(*b, kButtonFace, kButtonFace);
    SetButtonState(b, 0x000000, TRUE);
  }
  return TRUE;
}

void CUnlockDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  delete this;
}

void CUnlockDlg::OnUnlock() {
  CString typed;
  m_editCode.GetWindowText(typed);
  // The length decides which message a wrong entry gets: item 5 for a full-length code, item 6 for
  // a short one.
  const bool fullLength = typed.GetLength() == kCodeLength;
  const bool right = fullLength && CodeMatches(typed, g_PanelPassword);
  // The typed copy and the edit's text are cleared before any message box, whether the code was
  // right or wrong.
  Wipe(typed);
  m_editCode.SetWindowText("");
  if (!right) {
    MessageBox(g_UIText[13][fullLength ? 5 : 6], g_UIText[13][3], MB_OK);
    return;
  }
  MessageBox(g_UIText[13][26], g_UIText[13][3], MB_OK);
  // dynamic_cast gives null unless g_pSwitchChDlg points at a CSwitchChDlg; in that case no page
  // is selected.
  if (auto* bar = dynamic_cast<CSwitchChDlg*>(g_pSwitchChDlg)) bar->OnMusicPage();
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->EnableWindow(TRUE);
  // DestroyWindow leads to PostNcDestroy, which deletes this object, so no member may be touched
  // after it.
  DestroyWindow();
}

void CUnlockDlg::OnCancelButton() {
  // Ends the main window's modal run, and so the program; this dialog goes with its owner.
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->DestroyWindow();
}

void CUnlockDlg::OnClose() {
  // While a box is linked the close is ignored; otherwise the main window is sent WM_CLOSE.
  if (g_Connected) return;
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE);
  if (s_pCurrent == this) DestroyWindow();  // unless the main window took this dialog with it
}

BOOL CUnlockDlg::PreTranslateMessage(MSG* pMsg) {
  // Owned pop-ups (its message boxes) reach this through their owner: their keys are theirs.
  if (pMsg->hwnd != m_hWnd && !IsChild(CWnd::FromHandle(pMsg->hwnd))) return FALSE;
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    const bool forCode = pMsg->hwnd == m_editCode.GetSafeHwnd();
    SetFocus();
    if (forCode) OnUnlock();  // may end and delete this dialog
    // The key goes nowhere further: neither the dialog manager nor the main window sees it.
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CUnlockDlg::OnPaint() { PaintBackground(*this, kBackColor); }

// Erasing is skipped because OnPaint fills the whole client area with kBackColor, so the
// background is drawn once.
BOOL CUnlockDlg::OnEraseBkgnd(CDC*) { return TRUE; }
