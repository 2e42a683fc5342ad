// The dynamic EQ page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/dynamiceqdlg.h"

class CDynamicEQDlg : public CDialog {
 public:
  enum { IDD = IDD_DYNAMIC_EQ };

  explicit CDynamicEQDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void RefreshEQ();
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
