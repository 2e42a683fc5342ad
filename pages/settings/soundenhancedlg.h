// The user EQ limits page: for each band of the music and the mic user EQ its highest gain, its
// deepest cut and its current gain held between them; the user EQs' gain step; recall of a mode
// of the box's second list.
#pragma once

#include "controls/comboxbtn.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/statictrans.h"
#include "controls/sxgroupbox.h"
#include "controls/xpbutton.h"
#include "pages/pagedlg.h"
#include "pages/settings/modelist.h"
#include "platform/ui/controls/combobox.h"
#include "resources/soundenhancedlg.h"

class CAudioData;
class CAudioSoundEnhanceData;
class CAudioSystemData;
class CFilter;

class CSoundEnhanceDlg : public CPageDlg {
 public:
  enum { IDD = IDD_SOUND_ENHANCE };
  static constexpr int kRows = 6;     // music bass, mid, treble, then mic bass, mid, treble
  static constexpr int kColumns = 3;  // maximum gain, current, maximum cut

  explicit CSoundEnhanceDlg(CWnd* pParent = nullptr);

  void RefreshFromData();
  void SetLanguageTexts();
  // The graph edits the user EQs it shows on the Aux page only, which takes their notices.
  void ShowFromData() override { RefreshFromData(); }
  void ApplyMaxGain(int row);
  void ApplyCurrent(int row);
  void ApplyMaxCut(int row);
  afx_msg LRESULT OnDropListSelChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSelchangeMode();
  afx_msg void OnRecallMode();

  CAudioData* m_pAudioData = nullptr;
  CAudioSoundEnhanceData* m_pSoundEnhanceData = nullptr;
  CAudioSystemData* m_pSystemData = nullptr;
  int m_nSelMusicBand = 0;
  int m_nSelMicBand = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Field `column` of the row shows `value`, clamped and marked when the field cannot hold it.
  void ShowField(int row, int column, int value);
  // Points the graph at the user EQ of the row when the other one is shown.
  void SwitchUserEQ(int row);
  CFilter* RowFilter(int row) const;
  // Makes band row % 3 the row's selected band and shows it in the graph.
  void SelectBand(int row);
  // Gives the row's band the gain index and shows it.
  void SetBandGain(int row, int gain);
  int GetLimit(int row, BOOL cut) const;
  void SetLimit(int row, BOOL cut, int value);

  zorbel::pages::CModeList m_modes;
  CSXGroupBox m_grpLimits;
  CStaticTrans m_stcHeader[2];
  CStaticTrans m_stcRow[kRows];
  CStaticTrans m_stcColumn[2][kColumns];
  CNumEdit m_edtLimit[kRows][kColumns];
  CNumSpin m_spnLimit[kRows][kColumns];
  CStaticTrans m_stcStep;
  CComboxBtn m_btnStep;
  CStaticTrans m_stcModeTitle;
  CStaticTrans m_stcModeLabel;
  CComboBox m_cmbMode;
  CXPButton m_btnRecall;
};
