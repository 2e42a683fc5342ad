// The reverb page, the echo page's twin for the one reverb module.
#pragma once

#include "pages/input/effectchildpage.h"

class CReverbDlg : public CEffectChildPage {
 public:
  enum { IDD = IDD_REVERB };

  explicit CReverbDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  // The graph and the band columns only; the argument is not used.
  void RefreshEQ(int unused);

 protected:
  CAudioEQModule* Module() override;
};
