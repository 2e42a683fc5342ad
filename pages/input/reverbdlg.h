// The reverb page, a child of the effect page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/reverbdlg.h"

class CReverbDlg : public CDialog {
 public:
  enum { IDD = IDD_REVERB };

  explicit CReverbDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void RefreshEQ(int unused);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
