// The main output page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/mainoutdlg.h"

class CMainOutDlg : public CDialog {
 public:
  enum { IDD = IDD_MAIN_OUT };

  explicit CMainOutDlg(CWnd* pParent = nullptr);
  void RefreshFromData(int channel);
  void SelectChannel(int channel);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
