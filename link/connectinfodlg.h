// "Please wait" pop-up shown while the program connects, reads the box back or writes to it.
// It blinks its text every 200 ms, keeps the owner (the main window) from taking input while it
// shows, and can hide itself after a set time.
#pragma once

#include "link/waitpopup.h"

class CConnectInfoDlg : public CWaitPopupDlg {
 public:
  enum { IDD = IDD_CONNECT_INFO };
  explicit CConnectInfoDlg(CWnd* pOwner = nullptr);

  // ms >= 1 arms the auto-hide for the next Show; anything less disarms it.
  void SetAutoHide(int ms);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
