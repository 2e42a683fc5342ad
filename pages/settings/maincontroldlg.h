// The main control page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/maincontroldlg.h"

class CMainControlDlg : public CDialog {
 public:
  enum { IDD = IDD_MAIN_CONTROL };

  explicit CMainControlDlg(CWnd* pParent = nullptr);
  void RefreshFromData();

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
