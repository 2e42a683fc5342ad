// A hidden five-band EQ page (music, mic A or mic B): nothing but the band-column block over one
// hidden EQ module, five columns for five bands, no link, no crossover, no bypass switch. The
// three pages are this one class with their own template, first id and EQ.
#pragma once

#include "pages/eqbandcolumns.h"
#include "pages/pagedlg.h"

class CAudioData;
class CAudioEQModule;
struct ViewRoute;

class CHideEQDlg : public CPageDlg, private CEQBandColumnsHost {
 public:
  static constexpr int kBands = 5;

  // `child`: the hidden pages container's child the page is, 0 the hidden music EQ, 1 and 2 the
  // hidden mic EQs A and B.
  CHideEQDlg(UINT nIDTemplate, UINT base, int child, CWnd* pParent);
  ~CHideEQDlg() override;

  // Reloads the five columns from the EQ. The graph is pointed at this EQ (route kind
  // g_CurRouteKind, the selected band) only while this page is the one on screen: a refresh of a
  // page behind another one must not take the graph from the page shown.
  void RefreshFromData();
  // Gain sliders only; any other id is ignored. Returns 1.
  LRESULT UpdateFromSlider(UINT id);
  void UpdateFilterFromCurve(int band);
  void UpdateFilterQFromCurve(int band);
  void SetLanguageTexts();

  CAudioData* m_pAudioData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // CEQBandColumnsHost
  CFilter* GetBandFilter(int band) override;

  // The route and channel the page's child shows.
  const ViewRoute* Route(int* channel) const;

  int m_nChild;
  CAudioEQModule* m_pData = nullptr;
  CEQBandColumns m_Bands;
};
