// The hidden system settings page, a child of the hidden pages container: the box's second list
// of 16 modes (recall, save under a name) and the hidden mode files (".zfhdat", the three hidden
// EQs) on the PC, over the same mode list and file store as the system settings page.
#pragma once

#include "controls/limitinputedit.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/pagedlg.h"
#include "pages/settings/modechooser.h"
#include "pages/settings/modefilepage.h"
#include "pages/settings/modelist.h"
#include "platform/ui/controls/combobox.h"
#include "resources/hidesystemsettingdlg.h"

class CAudioSystemData;

class CHideSystemSettingDlg : public CPageDlg, public zorbel::pages::CModeFilePage {
 public:
  enum { IDD = IDD_HIDE_SYSTEM_SETTING };

  explicit CHideSystemSettingDlg(CWnd* pParent = nullptr);

  // The mode selector and name box from the second list and the box's current hidden mode.
  void RefreshFromData();
  void SetLanguageTexts();

  afx_msg void OnSelchangeMode();
  afx_msg void OnRecallMode();
  afx_msg void OnSaveMode();
  afx_msg void OnUploadModeFile();

  CAudioSystemData* m_pSystemData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 private:
  zorbel::pages::CModeList m_modes;
  zorbel::pages::CModeChooser m_chooser;
  CStaticTrans m_stcModeLabel;
  CStaticTrans m_stcNameLabel;
  CXPButton m_btnRecall;
  CXPButton m_btnSaveMode;
  CLimitInputEdit m_edtModeName;
  CComboBox m_cmbMode;
  CStaticTrans m_stcTitle;
};
