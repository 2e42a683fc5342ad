// The music input page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/musicdlg.h"

class CMusicDlg : public CDialog {
 public:
  enum { IDD = IDD_MUSIC };

  explicit CMusicDlg(CWnd* pParent = nullptr);
  void RefreshFromData(int channel);
  void SelectChannel(int channel);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);
  void ShowKeyShift(int position);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
