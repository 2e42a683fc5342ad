// The echo page: echo unit A or B, whichever the effect page chose; the two units are never
// linked.
#pragma once

#include "pages/input/effectchildpage.h"

class CAudioEchoData;

class CEchoDlg : public CEffectChildPage {
 public:
  enum { IDD = IDD_ECHO };

  explicit CEchoDlg(CWnd* pParent = nullptr);
  // Makes `unit` (0 echo A, 1 echo B) the page's unit and re-reads every control.
  void RefreshFromData(int unit);
  // The same for the graph and the band columns only.
  void SelectChannel(int unit);

  int GetUnit() const { return m_nUnit; }

 protected:
  CAudioEQModule* Module() override;

 private:
  int m_nUnit = 0;
};
