// The volume panel, host of the main control and system settings pages.
#pragma once

#include "pages/settings/maincontroldlg.h"
#include "pages/settings/systemsettingdlg.h"
#include "platform/ui/dialog.h"
#include "resources/volumedlg.h"

class CVolumeDlg : public CDialog {
 public:
  enum { IDD = IDD_VOLUME };

  explicit CVolumeDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void ShowCurrentPage();

  CSystemSettingDlg m_systemSettingDlg;
  CMainControlDlg m_mainControlDlg;

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
