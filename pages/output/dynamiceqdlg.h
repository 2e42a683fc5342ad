// The dynamic EQ page: three bands side by side, each an EQ band column with the band's
// level-dependent controls (work type, threshold, attack, release, ratio) beside it.
#pragma once

#include "controls/bitmapslider.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/eqbandcolumns.h"
#include "pages/pagedlg.h"
#include "resources/outputpages.h"

class CAudioData;
class CAudioDynamicEQData;

class CDynamicEQDlg : public CPageDlg, private CEQBandColumnsHost {
 public:
  enum { IDD = zorbel::resources::IDD_DYNAMIC_EQ };
  static constexpr int kBands = 3;

  explicit CDynamicEQDlg(CWnd* pParent = nullptr);
  ~CDynamicEQDlg() override;

  // Re-reads the whole module; RefreshEQ the band columns only.
  void RefreshFromData();
  void RefreshEQ();
  void UpdateFilterFromCurve(int band);
  void UpdateFilterQFromCurve(int band);
  void SetLanguageTexts();

  void ShowFromData() override { RefreshFromData(); }
  void AfterEQReset() override;
  BOOL TakeCurveNotice(int child, CurveNotice notice, int band) override;
  // Work type t (0 off, 1 below, 2 above) of band b.
  void ApplyWorkType(int type, int band);

  CAudioData* m_pAudioData = nullptr;
  CAudioDynamicEQData* m_pDynamicEQData = nullptr;
  int m_nSelBand = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
  void UpdateFromSlider(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  // CEQBandColumnsHost
  CFilter* GetBandFilter(int band) override;

  void ShowWorkType(int band, int type);
  void ShowLevelRow(int row, int band, int value);

  static constexpr int kRows = 4;  // threshold, attack, release, ratio
  const zorbel::resources::DynamicEQIds& m_ids;
  CEQBandColumns m_Bands;
  CStaticTrans m_Heading[kBands];
  CXPButton m_Work[3][kBands];  // by work type: off, below, above
  CStaticTrans m_RowCaption[kRows][kBands];
  CStaticTrans m_RowLabel[kRows][kBands];
  CBitmapSlider m_RowSlider[kRows][kBands];
};
