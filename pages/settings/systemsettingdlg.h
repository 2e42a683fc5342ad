// The system settings page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/systemsettingdlg.h"

class CSystemSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_SYSTEM_SETTING };

  explicit CSystemSettingDlg(CWnd* pParent = nullptr);
  void RefreshFromData();

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
