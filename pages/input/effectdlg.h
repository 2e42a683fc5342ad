// The effect page: three buttons choose what the page beside them shows, echo A, echo B (both
// on the echo page) or the reverb page; the choice is g_CurEffectPage.
#pragma once

#include "controls/xpbutton.h"
#include "pages/input/echodlg.h"
#include "pages/input/reverbdlg.h"
#include "pages/pagedlg.h"
#include "resources/inputpages.h"

class CEffectDlg : public CPageDlg {
 public:
  enum { IDD = IDD_EFFECT };

  explicit CEffectDlg(CWnd* pParent = nullptr);
  ~CEffectDlg() override;

  // Shows the child g_CurEffectPage names and re-reads it from the model; a value outside 0..2
  // changes nothing.
  void ShowCurrentPage();
  void CreateChildPages();
  void SetLanguageTexts();
  // The page child `child` (0 echo A, 1 echo B, 2 reverb) shows; null out of range or before
  // OnInitDialog.
  CInputPage* ChildPage(int child) const;

  // The echo page shows its first unit from the start.
  void AfterCreate() override;
  void ShowFromData() override { ShowCurrentPage(); }
  void AfterEQReset() override { ShowCurrentPage(); }
  void AfterEQBypass() override;
  BOOL TakeCurveNotice(int child, CurveNotice notice, int band) override;

  // The two child pages; null until OnInitDialog made them.
  CEchoDlg* m_pEchoDlg = nullptr;
  CReverbDlg* m_pReverbDlg = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnEchoA();
  afx_msg void OnEchoB();
  afx_msg void OnReverb();

  DECLARE_MESSAGE_MAP()

 private:
  // Shows child `page` (0 echo A, 1 echo B, 2 reverb), checks its button and sets the route kind.
  void ShowChild(int page);
  // The same for a press of its button, which brings the tool strip along.
  void PickChild(int page);

  CXPButton m_Button[3];
};
