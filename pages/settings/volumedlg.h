// The volume panel at the main window's right edge: two buttons that switch between the main
// control page and the system settings page below them.
#pragma once

#include "controls/xpbutton.h"
#include "pages/settings/maincontroldlg.h"
#include "pages/settings/settingspanel.h"
#include "pages/settings/systemsettingdlg.h"
#include "resources/volumedlg.h"

class CVolumeDlg : public CSettingsPanelDlg {
 public:
  enum { IDD = IDD_VOLUME };

  explicit CVolumeDlg(CWnd* pParent = nullptr);
  // Shows the main control page, as the main window does at its start, at link-up and after a mode
  // was recalled (also from the system settings page); the panel's buttons switch pages themselves.
  void ShowMainControlPage();
  void SetLanguageTexts();
  afx_msg void OnMainControlButton();
  afx_msg void OnSystemSettingButton();

  CXPButton m_btnMainControl;
  CXPButton m_btnSystemSetting;
  CSystemSettingDlg m_systemSettingDlg;
  CMainControlDlg m_mainControlDlg;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPage(BOOL mainControl);
};
