// Asks for the box's panel code when a link comes up with the panel locked. The right code
// releases the main window; Cancel ends the program. The comparison is made here only.
//
// Modeless, made on the heap and at most one at a time: it destroys itself when it ends and
// deletes itself once its window is gone.
#pragma once

#include "controls/limitinputedit.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "platform/ui/dialog.h"
#include "resources/unlockdlg.h"

class CUnlockDlg : public CDialog {
 public:
  enum { IDD = IDD_UNLOCK };
  static constexpr int kCodeLength = 4;

  explicit CUnlockDlg(CWnd* pParent = nullptr);
  ~CUnlockDlg() override;

  // Shows the dialog centred over the main window, unless one is up already; returns the one up.
  static CUnlockDlg* ShowFor(CWnd* pMainWnd);
  // The dialog that is up, or null.
  static CUnlockDlg* Current();

  // Whether the typed code opens the panel code the box holds (4 bytes). A typed digit matches
  // its character or, as some boxes keep codes, its plain value.
  static bool CodeMatches(const CString& typed, const BYTE* code);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  CWnd* m_pMainWnd = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // The dialog manager's own OK and Cancel never end this dialog.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnUnlock();
  afx_msg void OnCancelButton();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  CStaticTrans m_stcTitle;
  CStaticTrans m_stcPrompt;
  CXPButton m_btnOk;
  CXPButton m_btnCancel;
  CLimitInputEdit m_editCode;

  DECLARE_MESSAGE_MAP()
};
