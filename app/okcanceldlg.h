// The program's own OK/Cancel question. The caller runs it modally and reads its answer from
// the flag of its kind of question (g_ConfirmLock, g_ConfirmRecall, g_ConfirmDelete,
// g_ConfirmEQReset); every box clears all four when made, so Enter, Escape or a close answer no.
// No button has the focus when it opens: only a click (or Tab, then Space) on OK answers yes.
#pragma once

#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "platform/ui/dialog.h"
#include "resources/okcanceldlg.h"

class COkCancelDlg : public CDialog {
 public:
  enum { IDD = IDD_OKCANCEL };
  explicit COkCancelDlg(CWnd* pParent = nullptr);

  void SetTexts(const CString& title, const CString& question);
  // Makes one, runs it modally and lets it go: the box AskQuestion runs for the pages.
  static void Ask(const CString& title, const CString& question);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CString ModalDescription() const override { return m_strTitle + ": " + m_strQuestion; }
  afx_msg void OnOkButton();
  afx_msg void OnCancelButton();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  CString m_strTitle;
  CString m_strQuestion;
  CStaticTrans m_stcTitle;
  CStaticTrans m_stcQuestion;
  CXPButton m_btnOk;
  CXPButton m_btnCancel;

  DECLARE_MESSAGE_MAP()
};
