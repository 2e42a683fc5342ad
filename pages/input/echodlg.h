// The echo page: echo unit A or B, whichever the effect page chose; the two units are never
// linked.
#pragma once

#include "pages/input/effectchildpage.h"

class CAudioEchoData;

class CEchoDlg : public CEffectChildPage {
 public:
  enum { IDD = IDD_ECHO };

  explicit CEchoDlg(CWnd* pParent = nullptr);
  // Makes `unit` (0 echo A, 1 echo B) the unit the effect page shows and re-reads every control.
  void RefreshFromData(int unit);
  // The same for the graph and the band columns only.
  void SelectChannel(int unit);

 protected:
  // The unit the view state shows; none while the effect page shows its reverb.
  CAudioEQModule* Module() override;
};
