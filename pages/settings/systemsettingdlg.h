// The system settings page of the volume panel: the three maximum volumes, the box's 16 named
// modes of the first list (recall, save on the box) and preset files on the PC.
#pragma once

#include "controls/bitmapslider.h"
#include "controls/limitinputedit.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/settings/modechooser.h"
#include "pages/settings/modefilepage.h"
#include "pages/settings/modelist.h"
#include "pages/settings/settingspanel.h"
#include "platform/ui/controls/combobox.h"
#include "resources/systemsettingdlg.h"

class CAudioSystemData;
class CAudioVolSettingData;

class CSystemSettingDlg : public CSettingsPanelDlg, public zorbel::pages::CModeFilePage {
 public:
  enum { IDD = IDD_SYSTEM_SETTING };
  static constexpr int kVolumes = 3;  // music, microphone, effect

  explicit CSystemSettingDlg(CWnd* pParent = nullptr);

  void RefreshFromData();
  LRESULT UpdateFromSlider(UINT nID);
  void SetLanguageTexts();

  afx_msg void OnSelchangeMode();
  afx_msg void OnRecallMode();
  afx_msg void OnSaveMode();
  afx_msg void OnUploadModeFile();

  CAudioSystemData* m_pSystemData = nullptr;
  CAudioVolSettingData* m_pVolSettingData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnBitmapSliderMoved(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBitmapSliderMoving(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  zorbel::pages::CModeList m_modes;
  zorbel::pages::CModeChooser m_chooser;
  CStaticTrans m_stcVolumeTitle;
  CStaticTrans m_stcLabel[kVolumes];
  CStaticTrans m_stcValue[kVolumes];
  CBitmapSlider m_sldMax[kVolumes];
  CStaticTrans m_stcModeLabel;
  CStaticTrans m_stcNameLabel;
  CXPButton m_btnRecall;
  CXPButton m_btnSaveMode;
  CLimitInputEdit m_edtModeName;
  CComboBox m_cmbMode;
  CStaticTrans m_stcModeTitle;
};
