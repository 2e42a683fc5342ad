// The hidden system settings page, a child of the hidden pages container.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/hidesystemsettingdlg.h"

class CHideSystemSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_HIDE_SYSTEM_SETTING };

  explicit CHideSystemSettingDlg(CWnd* pParent = nullptr);
  void RefreshFromData();

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
