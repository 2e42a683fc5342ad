// "Please wait" pop-up the main window shows on WM_SHOW_UPDATE_WAIT for the time the message
// names; it blinks like the connect pop-up and always hides itself when that time has run out.
#pragma once

#include "link/waitpopup.h"

// 1 while the pop-up is up after a WM_SHOW_UPDATE_WAIT: the main window sets it before showing,
// the pop-up clears it when it goes.
extern int g_UpdateDlgBusy;

class CUpdateDataDlg : public CWaitPopupDlg {
 public:
  enum { IDD = IDD_UPDATE_DATA };
  explicit CUpdateDataDlg(CWnd* pOwner = nullptr);

  // Always arms; 0 hides at the first timer tick.
  void SetAutoHide(int ms);
  void Hide() override;
  void OnAutoHide() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
