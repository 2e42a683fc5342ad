// The surround page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/arounddlg.h"

class CAroundDlg : public CDialog {
 public:
  enum { IDD = IDD_AROUND };

  explicit CAroundDlg(CWnd* pParent = nullptr);
  void RefreshFromData(int channel);
  void SelectChannel(int channel);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
