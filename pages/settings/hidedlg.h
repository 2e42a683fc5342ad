// The hidden pages container.
#pragma once

#include "pages/settings/hidemicadlg.h"
#include "pages/settings/hidemicbdlg.h"
#include "pages/settings/hidemusicdlg.h"
#include "pages/settings/hidesystemsettingdlg.h"
#include "platform/ui/dialog.h"
#include "resources/hidedlg.h"

class CHideDlg : public CDialog {
 public:
  enum { IDD = IDD_HIDE };

  explicit CHideDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;
  void ShowCurrentPage();
  void InitControls();

  CHideMusicDlg m_HideMusicDlg;
  CHideMicADlg m_HideMicADlg;
  CHideMicBDlg m_HideMicBDlg;
  CHideSystemSettingDlg m_HideSystemSettingDlg;

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
