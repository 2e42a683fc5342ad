// The microphone B page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/micbdlg.h"

class CMicBDlg : public CDialog {
 public:
  enum { IDD = IDD_MIC_B };

  explicit CMicBDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void SelectChannel(int channel);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
