// The hidden general page (page 11, the page bar's "Aux" button): the music and mic user EQs,
// each a three-column band block whose gains stay inside the limits of the user EQ limits page;
// the initial volumes; the music-to-main high-pass; the L/R and mode-volume switches.
#pragma once

#include "controls/bitmapslider.h"
#include "controls/comboxbtn.h"
#include "controls/statictrans.h"
#include "controls/xpbutton.h"
#include "pages/eqbandcolumns.h"
#include "pages/pagedlg.h"
#include "resources/hideonedlg.h"

class CAudioData;
class CAudioSoundEnhanceData;
class CAudioVolSettingData;

class CHideOneDlg : public CPageDlg {
 public:
  enum { IDD = IDD_HIDE_ONE };
  static constexpr int kBands = 3;
  // Lowest gain index a user EQ band takes (-12 dB), before its own limits.
  static constexpr int kGainFloor = 60;

  explicit CHideOneDlg(CWnd* pParent = nullptr);
  ~CHideOneDlg() override;

  // Reloads every control from the model. The graph is pointed at the music user EQ only while
  // this page is on screen.
  void RefreshFromData();
  void UpdateFilterFromCurve(int band);
  void UpdateFilterQFromCurve(int band);
  void UpdateMicFilterFromCurve(int band);
  void UpdateMicFilterQFromCurve(int band);

  void ShowFromData() override { RefreshFromData(); }
  // Child 0 the music user EQ, child 1 the microphone one.
  BOOL TakeCurveNotice(int child, CurveNotice notice, int band) override;

  LRESULT UpdateFromSlider(UINT id);
  afx_msg LRESULT OnDropListSelChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLRIndependent();
  afx_msg void OnModeAloneVolume();
  void SetLanguageTexts();

  // The gain index band `band` of the music (or mic) user EQ may take: not under the floor, then
  // not over its maximum gain, else not under its maximum cut.
  int LimitGain(BOOL mic, int band, int gain) const;

  int GetSelMusicBand() const { return m_MusicBands.m_nSelBand; }
  int GetSelMicBand() const { return m_MicBands.m_nSelBand; }

  CAudioData* m_pAudioData = nullptr;
  CAudioVolSettingData* m_pVolSettingData = nullptr;
  CAudioSoundEnhanceData* m_pSoundEnhanceData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnSliderMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // One user EQ's side of the page, as its band block sees it.
  class UserEQ : public CEQBandColumnsHost {
   public:
    UserEQ(CHideOneDlg& page, BOOL mic) : m_page(page), m_bMic(mic) {}
    CFilter* GetBandFilter(int band) override;
    // The graph shows the user EQ edited last.
    void SettleBandChannel() override;
    int LimitBandGain(int band, int gain) override { return m_page.LimitGain(m_bMic, band, gain); }

   private:
    CHideOneDlg& m_page;
    BOOL m_bMic;
  };

  void ShowSwitch(CXPButton& button, CStaticTrans& state, BOOL pressed);
  void ShowHPFreq(int index);
  void ShowInitVolume(int row, int value);
  // L/R switched off: music channel 1, and the output pair of the current group, take channel
  // 0's settings and the three links are set.
  void CoupleChannels();

  UserEQ m_MusicEQ{*this, FALSE};
  UserEQ m_MicEQ{*this, TRUE};
  CStaticTrans m_MusicTitle, m_MicTitle;
  CEQBandColumns m_MusicBands;
  CEQBandColumns m_MicBands;
  CStaticTrans m_VolumeTitle;
  CStaticTrans m_InitLabel[3], m_InitValue[3];
  CBitmapSlider m_InitSlider[3];
  CStaticTrans m_HPTypeLabel, m_HPFreqLabel, m_HPFreqValue;
  CComboxBtn m_HPType;
  CBitmapSlider m_HPFreq;
  CXPButton m_btnLR, m_btnModeVolume;
  CStaticTrans m_LRLabel, m_LRNote, m_ModeLabel, m_ModeNote, m_LRState, m_ModeState;
};
