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
  // Shows the page g_CurVolumePage names (0 main control, else system settings).
  void ShowCurrentPage();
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
