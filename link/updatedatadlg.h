// "Please wait" pop-up the main window shows on WM_SHOW_UPDATE_WAIT for the time the message
// names; it blinks like the connect pop-up and always hides itself when that time has run out.
#pragma once

#include "link/connectinfodlg.h"

// 1 while the pop-up is up after a WM_SHOW_UPDATE_WAIT: the main window sets it before showing,
// the pop-up clears it when it goes.
extern int g_UpdateDlgBusy;

class CUpdateDataDlg : public CDialog {
 public:
  enum { IDD = IDD_UPDATE_DATA };
  explicit CUpdateDataDlg(CWnd* pOwner = nullptr);

  using CDialog::Create;
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;

  // Always arms; 0 hides at the first timer tick.
  void SetAutoHide(int ms);
  void Show();
  void Hide();
  void OnAutoHide();

  int GetBlinkCount() const { return m_nBlinkCount; }
  BOOL IsAutoHideArmed() const { return m_bAutoHide; }
  const CStaticTrans& GetTextControl() const { return m_stcText; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  CWnd* m_pOwner;
  CStaticTrans m_stcText;
  int m_nBlinkCount = 0;
  BOOL m_bAutoHide = FALSE;
  int m_nAutoHideMs = 0;
  zorbel::link::OwnerHold m_ownerHold;

  DECLARE_MESSAGE_MAP()
};
