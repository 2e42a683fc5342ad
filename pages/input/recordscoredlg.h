// The recording-output page: five source levels with polarity, two mutes, a crossover and three
// EQ bands, all on one module with no channels and no link.
#pragma once

#include "pages/input/inputpage.h"

class CRecordScoreDlg : public CInputPage {
 public:
  enum { IDD = IDD_RECORD_SCORE };

  explicit CRecordScoreDlg(CWnd* pParent = nullptr);
  void RefreshFromData();
  // The graph and the band columns, numbers included.
  void RefreshEQ();

  void ShowFromData() override { RefreshFromData(); }
  void AfterEQReset() override { RefreshEQ(); }
  bool PointsGraphAfterReset() const override { return true; }
  void AfterEQBypass() override { RefreshEQ(); }
  void SetLanguageTexts() override;

 protected:
  CAudioEQModule* Module() override;
  // The levels, polarities and mutes are the recording output's own, whatever EQ the page shows.
  CAudioModule* RowModule() override;
  void SetupPage() override;
  BOOL OnPageCommand(UINT id) override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void ShowMute(int side);

  CXPButton m_Mute[2];
  CStaticTrans m_CrossoverCaption;
};
