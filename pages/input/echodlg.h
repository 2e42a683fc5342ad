// The echo page (echo A and B), a child of the effect page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/echodlg.h"

class CEchoDlg : public CDialog {
 public:
  enum { IDD = IDD_ECHO };

  explicit CEchoDlg(CWnd* pParent = nullptr);
  void RefreshFromData(int unit);
  void SelectChannel(int unit);
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
