// The subwoofer page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/subdlg.h"

class CSubDlg : public CDialog {
 public:
  enum { IDD = IDD_SUB };

  explicit CSubDlg(CWnd* pParent = nullptr);
  void RefreshFromData(int channel);
  void SelectChannel(int channel);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
