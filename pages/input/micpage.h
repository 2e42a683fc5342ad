// The microphone page design: the 20-band EQ of one microphone, its crossover, and its input
// level, feedback suppression, limiter and noise gate. Mic A and mic B differ in ids, in the
// microphone they show and in how their link copies leave the changed flags.
#pragma once

#include <array>

#include "pages/input/inputpage.h"

class CAudioMICData;

class CMicPage : public CInputPage {
 public:
  // Binds the graph to the page's own microphone and re-reads every control.
  void RefreshFromData();
  // The graph and the band columns for microphone `channel`; the right part stays.
  void SelectChannel(int channel);
  void SetLanguageTexts() override;

  void ShowFromData() override { RefreshFromData(); }
  void AfterEQReset() override;
  bool PointsGraphAfterReset() const override { return true; }
  void AfterEQBypass() override;
  // Sync copies mic A to mic B and links them; Left and Right unlink and show that microphone's
  // page.
  SidePressed PressSide(CAudioData& doc, int side) override;

 protected:
  CMicPage(BOOL micB, CWnd* pParent);

  CAudioEQModule* Module() override;
  CAudioEQModule* CrossoverModule() override;
  void SetupPage() override;
  void OnRowEdited(int row) override;
  void OnCrossoverEdited(BOOL highPass, BOOL type) override;
  void MirrorBand(int band, BandEdit edit) override;
  void DoDataExchange(CDataExchange* pDX) override;

 public:
  void UpdateFilterFromCurve(int filter) override;
  void UpdateFilterQFromCurve(int filter) override;

 private:
  CAudioMICData* Mic(int ch) const;
  // The microphone shown, as the view state holds it.
  int ShownMic() const;
  // The microphone the link copies go to.
  CAudioMICData* Partner() const;

  const BOOL m_bMicB;
  const int m_nOwnChannel;
  // Set while a graph notice is followed: mic B then leaves its own flags as the graph left them.
  BOOL m_bFromGraph = FALSE;
  CStaticTrans m_LimiterHeading;
  CStaticTrans m_LimiterSeparator;
  CStaticTrans m_GateHeading;
  CStaticTrans m_GateSeparator;
};
