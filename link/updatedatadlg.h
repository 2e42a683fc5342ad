// "Please wait" pop-up the main window shows on WM_SHOW_UPDATE_WAIT for the time the message
// names; it blinks like the connect pop-up and always hides itself when that time has run out.
#pragma once

#include "link/waitpopup.h"

class CUpdateDataDlg : public CWaitPopupDlg {
 public:
  enum { IDD = IDD_UPDATE_DATA };
  explicit CUpdateDataDlg(CWnd* pOwner = nullptr);

  // Always arms; 0 hides at the first timer tick.
  void SetAutoHide(int ms);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
