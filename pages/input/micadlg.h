// The microphone A page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/micadlg.h"

class CMicADlg : public CDialog {
 public:
  enum { IDD = IDD_MIC_A };

  explicit CMicADlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void SelectChannel(int channel);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
