// The system settings page of the volume panel: the three maximum volumes, the box's 16 named
// modes of the first list (recall, save on the box) and preset files on the PC.
#pragma once

#include "controls/bitmapslider.h"
#include "controls/limitinputedit.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/settings/modechooser.h"
#include "pages/settings/modefilepanel.h"
#include "pages/settings/modefilestore.h"
#include "pages/settings/modelist.h"
#include "pages/settings/settingspanel.h"
#include "platform/ui/controls/combobox.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/listctrl.h"
#include "resources/systemsettingdlg.h"

class CAudioData;
class CAudioSystemData;
class CAudioVolSettingData;

class CSystemSettingDlg : public CSettingsPanelDlg {
 public:
  enum { IDD = IDD_SYSTEM_SETTING };
  static constexpr int kVolumes = 3;  // music, microphone, effect

  explicit CSystemSettingDlg(CWnd* pParent = nullptr);

  void RefreshFromData();
  LRESULT UpdateFromSlider(UINT nID);
  // Reads the mode folder again and fills the file list.
  void ListModeFiles();
  void SetLanguageTexts();

  afx_msg void OnSelchangeMode();
  afx_msg void OnRecallMode();
  afx_msg void OnSaveMode();
  afx_msg void OnUploadModeFile();
  afx_msg void OnSaveModeFile();
  afx_msg void OnClickFileList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDeleteModeFile(NMHDR* pNMHDR, LRESULT* pResult);

  // The preset files; tests point it at a folder of their own.
  zorbel::pages::CModeFileStore m_files;
  zorbel::pages::CModeFilePanel m_filePanel;

  CAudioData* m_pAudioData = nullptr;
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
  CListCtrl m_lstFiles;
  CStaticTrans m_stcFileLabel;
  CEdit m_edtFileName;
  CXPButton m_btnUpload;
  CXPButton m_btnSaveFile;
  CStaticTrans m_stcModeTitle;
};
