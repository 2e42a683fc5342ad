// The output page design the main output, surround, centre and subwoofer pages share: the EQ
// band columns, five source levels with polarity, mutes, limiter, delays and crossover of one
// output channel. A descriptor says what differs between the four pages; the named page classes
// only pick theirs.
#pragma once

#include "controls/bitmapslider.h"
#include "controls/comboxbtn.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/eqbandcolumns.h"
#include "pages/pagedlg.h"
#include "pages/valueformat.h"
#include "resources/outputpages.h"

class CAudioData;
class CAudioOutputModule;
struct ViewRoute;

struct OutputPageDesc {
  const OutputPageIds* ids;
  // The view table's page (model/viewtable.h): the route the page shows, its channels (4: two
  // left/right pairs, one per output group; 2: one channel per group) and their link mirror.
  int page;
  // TRUE: the limiter addresses the group's left channel g, the delays and mutes g and g + 2.
  // FALSE: everything addresses the shown channel.
  BOOL pair;
  zorbel::pages::ValueFormat musicLevelFormat;
  // Text group 9 entries: mutes, delay captions (right-hand ones -1 on a single page), titles.
  int textMute[2];
  int textDelay[2];
  int textLimiterTitle;
  int textCrossoverTitle;
};

class COutputPage : public CPageDlg, private CEQBandColumnsHost {
 public:
  COutputPage(const OutputPageDesc& desc, CWnd* pParent);
  ~COutputPage() override;

  // Shows channel `channel` in every section.
  void RefreshFromData(int channel);
  // Shows channel `channel` in the band columns only.
  void SelectChannel(int channel);
  // The graph moved filter `filter`: 0..9 a band, 10 the high-pass, above the low-pass filter.
  void UpdateFilterFromCurve(int filter);
  // The graph changed the Q or slope of band `filter`.
  void UpdateFilterQFromCurve(int filter);
  void SetLanguageTexts();

  // The channel the view state shows, in every section or (after the strip's reset or bypass) in
  // the band columns.
  void ShowFromData() override;
  void AfterEQReset() override { AfterEQBypass(); }
  bool PointsGraphAfterReset() const override { return true; }
  void AfterEQBypass() override;
  // The side pairs (main output, surround): Sync copies the left sides to the right ones and
  // links them; Left and Right unlink and show that side.
  SidePressed PressSide(CAudioData& doc, int side) override;
  BOOL TakeCurveNotice(int child, CurveNotice notice, int band) override;

  const OutputPageDesc& GetDesc() const { return m_desc; }
  // The channel shown, as the view state holds it.
  int GetChannel() const;
  CEQBandColumns& GetBandColumns() { return m_Bands; }

  CAudioData* m_pAudioData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDropListSelChange(WPARAM wParam, LPARAM lParam);

  void UpdateFromSlider(UINT id);
  void OnPolarity(int source);
  void OnMute(int side);

  DECLARE_MESSAGE_MAP()

 private:
  struct SliderRow {
    CStaticTrans caption;
    CStaticTrans label;
    CBitmapSlider slider;
  };

  // CEQBandColumnsHost
  CFilter* GetBandFilter(int band) override;
  void MirrorBand(int band, BandEdit edit) override;

  // The route the page's row names; null if none.
  const ViewRoute* Route() const;
  int Channels() const;
  CAudioOutputModule* Channel(int ch) const;
  // The shown channel's module.
  CAudioOutputModule* Data() const;
  int Group() const;
  int LimiterChannel() const;
  // Channel of the left (0) or right (1) delay and mute.
  int SideChannel(int side) const;
  BOOL Linked() const;
  // The partner of `source` under the link, and whether a copy into it stays unsent.
  int Partner(int source) const { return source ^ 2; }
  // Copies parameter `param` of channel `source` into its partner when linked.
  void MirrorParam(int source, int param);
  void MirrorCrossover(BOOL highPass, BOOL type);
  void PointGraph();

  void ShowLabel(SliderRow& row, zorbel::pages::ValueFormat format, int value);
  void ShowSliderValue(SliderRow& row, zorbel::pages::ValueFormat format, int value);
  void ShowPolarity(int source);
  void ShowMute(int side, const CAudioOutputModule* data);
  void ShowCrossover();
  void SetupSlider(SliderRow& row, UINT channel, UINT channelActive, int maximum);

  const OutputPageDesc& m_desc;
  const OutputPageIds& m_ids;
  CEQBandColumns m_Bands;

  SliderRow m_Source[5];
  CXPButton m_Polarity[5];
  CXPButton m_Mute[2];
  CStaticTrans m_LimiterTitle;
  SliderRow m_Limiter[4];
  SliderRow m_Delay[2];
  CStaticTrans m_CrossoverTitle;
  CStaticTrans m_HPTypeCaption;
  CStaticTrans m_LPTypeCaption;
  SliderRow m_HPFreq;
  SliderRow m_LPFreq;
  CComboxBtn m_HPType;
  CComboxBtn m_LPType;
  CStaticTrans m_Hidden[2];
};

// The four page descriptors.
extern const OutputPageDesc g_MainOutPageDesc;
extern const OutputPageDesc g_AroundPageDesc;
extern const OutputPageDesc g_CenPageDesc;
extern const OutputPageDesc g_SubPageDesc;
