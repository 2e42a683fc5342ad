// The user EQ limits page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/soundenhancedlg.h"

class CSoundEnhanceDlg : public CDialog {
 public:
  enum { IDD = IDD_SOUND_ENHANCE };

  explicit CSoundEnhanceDlg(CWnd* pParent = nullptr);
  void RefreshFromData();

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
