// The music input page: the 15-band EQ of the music channel the tool strip chose, the crossover
// both channels share, and the box-wide settings of music channel 0 (source, source volumes,
// key shift).
#pragma once

#include "controls/numedit.h"
#include "controls/numspin.h"
#include "pages/input/inputpage.h"

class CAudioMusicData;

class CMusicDlg : public CInputPage {
 public:
  enum { IDD = IDD_MUSIC };

  explicit CMusicDlg(CWnd* pParent = nullptr);

  // Everything from the model; the band columns and crossover from channel `channel`.
  void RefreshFromData(int channel);
  // The graph and the band columns for channel `channel`.
  void SelectChannel(int channel);
  // The box reported a key shift: label and slider only, the model stays.
  void ShowKeyShift(int position);

  void ShowFromData() override;
  // After the strip's reset or bypass: the channel the view state shows again.
  void AfterEQReset() override { AfterEQBypass(); }
  bool PointsGraphAfterReset() const override { return true; }
  void AfterEQBypass() override;
  // Sync copies channel 0 to channel 1 and links them; Left and Right unlink and show that side.
  SidePressed PressSide(CAudioData& doc, int side) override;

 protected:
  CAudioEQModule* Module() override;
  CAudioModule* RowModule() override;
  CAudioEQModule* CrossoverModule() override;
  void SetupPage() override;
  void SetLanguageTexts() override;
  BOOL OnPageCommand(UINT id) override;
  BOOL OnPageList(UINT id, int index) override;
  void OnCrossoverEdited(BOOL highPass, BOOL type) override;
  void OnCrossoverFollowed(BOOL highPass) override;
  void SettleBandChannel() override;
  void MirrorBand(int band, BandEdit edit) override;

  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CAudioMusicData* Channel(int ch) const;
  // The channel the page, the graph and the tool strip show and edit: channel 0 while linked.
  int ShownChannel() const;
  void ShowSourcePanel(int source);
  // Volume field `source` (0 IN1 .. 4 USB) from channel 0.
  void ShowVolume(int source);
  // The sources the box reported (g_MusicSourceMax); a count out of range leaves the list.
  void FillSourceList();
  // Auto and the sources up to `last`.
  void FillSources(int last);

  CStaticTrans m_SourceCaption;
  CComboxBtn m_Source;
  CStaticTrans m_VolumeCaption[5];
  CNumEdit m_VolumeEdit[5];
  CNumSpin m_VolumeSpin[5];
};
