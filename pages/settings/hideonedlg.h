// The hidden general page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/hideonedlg.h"

class CHideOneDlg : public CDialog {
 public:
  enum { IDD = IDD_HIDE_ONE };

  explicit CHideOneDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);
  void UpdateMicFilterFromCurve(int filter);
  void UpdateMicFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
