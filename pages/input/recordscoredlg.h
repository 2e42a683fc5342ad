// The recording-output page.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/recordscoredlg.h"

class CRecordScoreDlg : public CDialog {
 public:
  enum { IDD = IDD_RECORD_SCORE };

  explicit CRecordScoreDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  void RefreshEQ();
  void UpdateFilterFromCurve(int filter);
  void UpdateFilterQFromCurve(int filter);

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
