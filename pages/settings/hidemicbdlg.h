// The hidden mic B EQ page, a child of the hidden pages container.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/hidemicbdlg.h"

class CHideMicBDlg : public CDialog {
 public:
  enum { IDD = IDD_HIDE_MIC_B };

  explicit CHideMicBDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
