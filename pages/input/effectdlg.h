// The effect page, host of the echo and reverb pages.
#pragma once

#include "pages/input/echodlg.h"
#include "pages/input/reverbdlg.h"
#include "platform/ui/dialog.h"
#include "resources/effectdlg.h"

class CEffectDlg : public CDialog {
 public:
  enum { IDD = IDD_EFFECT };

  explicit CEffectDlg(CWnd* pParent = nullptr);
  ~CEffectDlg() override;
  BOOL OnInitDialog() override;
  void ShowCurrentPage();
  void CreateChildPages();

  // The two child pages; null until OnInitDialog made them.
  CEchoDlg* m_pEchoDlg = nullptr;
  CReverbDlg* m_pReverbDlg = nullptr;

 protected:
  // A page never closes by keyboard.
  void OnOK() override {}
  void OnCancel() override {}
};
