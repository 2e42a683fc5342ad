/*
 * Edits the highest gain, deepest cut and current gain of each of the six user EQ bands (three
 * music, three mic), sets the user EQs' gain step and recalls a mode of the hidden list. OnCommand
 * decodes a command from any edit or spin into a row and a column. It then calls ApplyMaxGain,
 * ApplyCurrent or ApplyMaxCut, and each of these points the graph at the row's EQ, selects its
 * band, shows the field and writes the filter or the stored limit. RefreshFromData rebuilds every
 * field, the step list and the mode controls from the document; it runs when the page is shown and
 * after the step changes. The data pointers are set in OnInitDialog, and the Apply methods and the
 * step handler return early while the enhance data is null.
 */
#include "pages/settings/soundenhancedlg.h"

#include <algorithm>

#include "controls/drawcurve.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/paramimage.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "pages/pagehost.h"
#include "pages/settings/settingspanel.h"
#include "pages/valuefield.h"
#include "resources/settingsids.h"

using namespace zorbel::pages;
using namespace zorbel::resources;

namespace {

// Spin ranges by column: maximum gain 0..12 dB, current -12..12 dB, maximum cut -12..0 dB.
constexpr int kColumnMin[CSoundEnhanceDlg::kColumns] = {120, 60, 60};
// The bounds are gain indices, not dB. With the step 0.2 and offset 24 each edit gets in
// OnInitDialog, 120 × 0.2 − 24 = 0 and 60 × 0.2 − 24 = −12, matching the dB figures above.
constexpr int kColumnMax[CSoundEnhanceDlg::kColumns] = {180, 180, 120};
constexpr int kGainSteps = 5;
// One entry per step list index. RefreshFromData turns index i into the edits' step multiplier i +
// 1, so index 0 means 1 × 0.2 and index 4 means 5 × 0.2 = 1.0.
constexpr const char* kStepTexts[kGainSteps] = {"0.2", "0.4", "0.6", "0.8", "1.0"};
constexpr COLORREF kStepText = RGB(131, 166, 180);
constexpr COLORREF kRecallText = RGB(76, 123, 144);

// Maximum gain, then maximum cut, of each row.
constexpr int kLimitParam[CSoundEnhanceDlg::kRows][2] = {
    {CAudioSoundEnhanceData::kMusicBassMaxGain, CAudioSoundEnhanceData::kMusicBassMaxCut},
    {CAudioSoundEnhanceData::kMusicMidMaxGain, CAudioSoundEnhanceData::kMusicMidMaxCut},
    {CAudioSoundEnhanceData::kMusicTrebleMaxGain, CAudioSoundEnhanceData::kMusicTrebleMaxCut},
    {CAudioSoundEnhanceData::kMicBassMaxGain, CAudioSoundEnhanceData::kMicBassMaxCut},
    {CAudioSoundEnhanceData::kMicMidMaxGain, CAudioSoundEnhanceData::kMicMidMaxCut},
    {CAudioSoundEnhanceData::kMicTrebleMaxGain, CAudioSoundEnhanceData::kMicTrebleMaxCut}};

// Rows 0 to 2 are the music bands and rows 3 to 5 the mic bands, and row % 3 gives the band within
// either EQ. For example, row 4 is the mic's mid band, as kLimitParam lists them.
BOOL IsMusicRow(int row) { return row < 3; }

}  // namespace

BEGIN_MESSAGE_MAP(CSoundEnhanceDlg, CPageDlg)
ON_MESSAGE(WM_DROPLIST_SELCHANGE, OnDropListSelChange)
ON_CBN_SELCHANGE(4535, OnSelchangeMode)
ON_BN_CLICKED(4536, OnRecallMode)
END_MESSAGE_MAP()

CSoundEnhanceDlg::CSoundEnhanceDlg(CWnd* pParent)
    : CPageDlg(IDD, pParent), m_modes(g_HideModeNames, g_HideModeNamesKnown) {
  RegisterSoundEnhanceDialog();
}

void CSoundEnhanceDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  DDX_Control(pDX, static_cast<int>(IDC_SE_GROUP), m_grpLimits);
  DDX_Control(pDX, static_cast<int>(IDC_SE_MUSIC_HEADER), m_stcHeader[0]);
  DDX_Control(pDX, static_cast<int>(IDC_SE_MIC_HEADER), m_stcHeader[1]);
  for (int r = 0; r < kRows; ++r) DDX_Control(pDX, static_cast<int>(IDC_SE_ROW_CAPTION) + r, m_stcRow[r]);
  for (int c = 0; c < kColumns; ++c) {
    DDX_Control(pDX, static_cast<int>(IDC_SE_MUSIC_COLUMN) + c, m_stcColumn[0][c]);
    DDX_Control(pDX, static_cast<int>(IDC_SE_MIC_COLUMN) + c, m_stcColumn[1][c]);
  }
  // Edit and spin IDs run on from their bases, three per row, so field (r, c) has ID base + 3r +
  // c; OnCommand decodes commands with the same layout.
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      DDX_Control(pDX, static_cast<int>(IDC_SE_EDIT) + 3 * r + c, m_edtLimit[r][c]);
      DDX_Control(pDX, static_cast<int>(IDC_SE_SPIN) + 3 * r + c, m_spnLimit[r][c]);
    }
  }
  DDX_Control(pDX, static_cast<int>(IDC_SE_STEP_CAPTION), m_stcStep);
  DDX_Control(pDX, static_cast<int>(IDC_SE_STEP), m_btnStep);
  DDX_Control(pDX, static_cast<int>(IDC_SE_MODE_TITLE), m_stcModeTitle);
  DDX_Control(pDX, static_cast<int>(IDC_SE_MODE_LABEL), m_stcModeLabel);
  DDX_Control(pDX, static_cast<int>(IDC_SE_MODE_SELECT), m_cmbMode);
  DDX_Control(pDX, static_cast<int>(IDC_SE_RECALL), m_btnRecall);
}

BOOL CSoundEnhanceDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  // Without a document the data pointers stay null, and the Apply methods and the step handler
  // then do nothing.
  m_pAudioData = GetPagesDocument();
  m_pSoundEnhanceData = m_pAudioData ? &m_pAudioData->m_SoundEnhanceData : nullptr;
  m_pSystemData = m_pAudioData ? &m_pAudioData->m_SystemData : nullptr;
  m_nSelMusicBand = m_nSelMicBand = 0;
  m_grpLimits.SetTextColor(kCaptionText);
  m_grpLimits.SetBorderColor(kCaptionText);
  for (CStaticTrans& header : m_stcHeader) header.SetTextColor(kCaptionText);
  for (CStaticTrans& caption : m_stcRow) caption.SetTextColor(kCaptionText);
  for (auto& half : m_stcColumn)
    for (CStaticTrans& caption : half) caption.SetTextColor(kCaptionText);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      CNumEdit& edit = m_edtLimit[r][c];
      CNumSpin& spin = m_spnLimit[r][c];
      spin.SetBuddy(&edit);
      // Each edit shows its index through step 0.2 and offset 24, and the spin's range limits that
      // index by column.
      edit.SetStep(0.2);
      edit.SetOffset(24.0);
      edit.SetKind(105);
      spin.SetRange32(kColumnMin[c], kColumnMax[c]);
      edit.LimitText(8);
      // The spins stay hidden but still hold each field's index, since the Apply methods read the
      // value from their GetPos.
      spin.ShowWindow(SW_HIDE);
    }
  }
  m_stcStep.SetTextColor(kCaptionText);
  m_btnStep.SetBitmaps(195, 196);
  m_btnStep.CreateDropList(this, IDC_SE_STEP_LIST);
  m_btnStep.SetTextColors(kStepText, kStepText);
  for (const char* text : kStepTexts) m_btnStep.AddString(text);
  // Entry 0 stays selected until RefreshFromData shows the stored gain step.
  m_btnStep.SetCurSel(0);
  m_btnStep.SetListFocusOnHover(TRUE);
  m_stcModeTitle.SetBkColor(kSettingsTitleBack);
  m_stcModeTitle.SetTextColor(kSettingsTitleText);
  m_stcModeLabel.SetTextColor(kCaptionText);
  m_btnRecall.SetBitmaps(227, 227, 227, 226, 226, 226);
  m_btnRecall.SetTextColor(kRecallText);
  m_btnRecall.SetCheck(0);
  SetLanguageTexts();
  return TRUE;
}

void CSoundEnhanceDlg::SetLanguageTexts() {
  m_grpLimits.SetText(g_UIText[10][0], FALSE);
  m_stcHeader[0].SetWindowText(g_UIText[10][12]);
  m_stcHeader[1].SetWindowText(g_UIText[10][13]);
  for (int r = 0; r < kRows; ++r) m_stcRow[r].SetWindowText(g_UIText[10][6 + r]);
  for (int c = 0; c < kColumns; ++c) {
    m_stcColumn[0][c].SetWindowText(g_UIText[10][3 + c]);
    m_stcColumn[1][c].SetWindowText(g_UIText[10][3 + c]);
  }
  m_stcStep.SetWindowText(g_UIText[10][1]);
  m_stcModeTitle.SetWindowText(g_UIText[11][33]);
  m_stcModeLabel.SetWindowText(g_UIText[11][21]);
  m_btnRecall.SetWindowText(g_UIText[11][23]);
}

// Rows 0 to 2 map to music band row % 3 and rows 3 to 5 to mic band row % 3; the result is null
// when there is no enhance data.
CFilter* CSoundEnhanceDlg::RowFilter(int row) const {
  if (!m_pSoundEnhanceData) return nullptr;
  return IsMusicRow(row) ? m_pSoundEnhanceData->GetMusicFilter(row % 3)
                         : m_pSoundEnhanceData->GetMicFilter(row % 3);
}

// Column 1 of kLimitParam holds the cut, column 0 the gain. There is no null check here, so
// callers test m_pSoundEnhanceData first.
int CSoundEnhanceDlg::GetLimit(int row, BOOL cut) const {
  return m_pSoundEnhanceData->GetParam(kLimitParam[row][cut ? 1 : 0]);
}

void CSoundEnhanceDlg::SetLimit(int row, BOOL cut, int value) {
  // The stored parameter is a short, so the value is narrowed on the way in.
  m_pSoundEnhanceData->SetParam(kLimitParam[row][cut ? 1 : 0], static_cast<short>(value));
}

void CSoundEnhanceDlg::ShowField(int row, int column, int value) {
  ShowStoredValue(m_spnLimit[row][column], m_edtLimit[row][column], value);
}

void CSoundEnhanceDlg::SwitchUserEQ(int row) {
  const bool music = IsMusicRow(row);
  // The band passed is the one selected for that EQ before SelectBand runs for this row.
  FollowUserEQ(kPageSoundEnhance, music ? 0 : 1, music ? m_nSelMusicBand : m_nSelMicBand);
}

void CSoundEnhanceDlg::SelectBand(int row) { (IsMusicRow(row) ? m_nSelMusicBand : m_nSelMicBand) = row % 3; }

void CSoundEnhanceDlg::SetBandGain(int row, int gain) {
  CFilter* filter = RowFilter(row);
  filter->SetGainIndex(static_cast<short>(gain), g_CurRouteKind);
  filter->UpdateGain();
  // The graph's selected filter index is set to the same band before the band is redrawn.
  if (CDrawCurve* graph = g_pDrawCurve) {
    graph->m_nSelFilterIndex = row % 3;
    graph->DrawCurve(row % 3);
  }
}

void CSoundEnhanceDlg::ApplyMaxGain(int row) {
  if (!m_pSoundEnhanceData || row < 0 || row >= kRows) return;
  SwitchUserEQ(row);
  SelectBand(row);
  // The spin's position is the new highest gain index the user entered.
  const int max = m_spnLimit[row][0].GetPos();
  ShowField(row, 0, max);
  // A current gain above the new highest gain is pulled down to it in both the field and the
  // filter. For example, a current 170 with a new highest 150 leaves both at 150.
  if (RowFilter(row)->GetGainIndex() > max) {
    ShowField(row, 1, max);
    SetBandGain(row, max);
  }
  // The limit is stored whether or not the current gain had to move.
  SetLimit(row, FALSE, max);
}

void CSoundEnhanceDlg::ApplyCurrent(int row) {
  if (!m_pSoundEnhanceData || row < 0 || row >= kRows) return;
  SwitchUserEQ(row);
  // The limits as their fields show them: a stored one the field cannot hold must not carry the
  // gain outside the current field's range.
  const int value = m_pSoundEnhanceData->GetGainBounds(row).Clamp(m_spnLimit[row][1].GetPos());
  // The field shows the clamped value rather than the spin's raw position, so the field and the
  // filter agree.
  ShowField(row, 1, value);
  SelectBand(row);
  SetBandGain(row, value);
}

void CSoundEnhanceDlg::ApplyMaxCut(int row) {
  if (!m_pSoundEnhanceData || row < 0 || row >= kRows) return;
  SwitchUserEQ(row);
  SelectBand(row);
  const int cut = m_spnLimit[row][2].GetPos();
  ShowField(row, 2, cut);
  // A current gain below the new deepest cut is raised to it. For example, a current 70 with a new
  // cut 90 leaves both at 90.
  if (RowFilter(row)->GetGainIndex() < cut) {
    ShowField(row, 1, cut);
    SetBandGain(row, cut);
  }
  SetLimit(row, TRUE, cut);
}

BOOL CSoundEnhanceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Only notification code 0 is decoded here; other notifications, and IDs outside both ranges, go
  // to the base class.
  if (HIWORD(wParam) == 0) {
    for (const UINT first : {IDC_SE_EDIT, IDC_SE_SPIN}) {
      if (id < first || id >= first + kRows * kColumns) continue;
      // For example, IDC_SE_SPIN + 7 gives row 7 / 3 = 2 and column 7 % 3 = 1, so ApplyCurrent(2)
      // runs for the music treble band.
      const int row = static_cast<int>(id - first) / kColumns;
      switch (static_cast<int>(id - first) % kColumns) {
        case 0:
          ApplyMaxGain(row);
          break;
        case 1:
          ApplyCurrent(row);
          break;
        default:
          ApplyMaxCut(row);
          break;
      }
      return TRUE;
    }
  }
  return CPageDlg::OnCommand(wParam, lParam);
}

LRESULT CSoundEnhanceDlg::OnDropListSelChange(WPARAM wParam, LPARAM lParam) {
  // Only the gain step list's notices are taken. lParam is the chosen list index; it is stored as
  // the step and then shown through RefreshFromData.
  if (wParam != IDC_SE_STEP_LIST || !m_pSoundEnhanceData) return 0;
  m_pSoundEnhanceData->SetGainStep(static_cast<short>(lParam));
  RefreshFromData();
  return 0;
}

void CSoundEnhanceDlg::RefreshFromData() {
  if (CDrawCurve* graph = g_pDrawCurve) {
    graph->DropTrackedBand();
    graph->DrawCurve(m_nSelMusicBand);
  }
  // The graph is redrawn on the music band even without a window or data, but the fields need
  // both.
  if (!m_pSoundEnhanceData || !GetSafeHwnd()) return;
  const int step = m_pSoundEnhanceData->GetGainStep();
  // A stored step outside 0..4 falls back to multiplier 1.
  const int multiplier = step >= 0 && step < kGainSteps ? step + 1 : 1;
  m_btnStep.SetCurSel(step);
  for (auto& row : m_edtLimit)
    for (CNumEdit& edit : row) edit.SetStepMode(multiplier);
  for (int r = 0; r < kRows; ++r) {
    ShowField(r, 0, GetLimit(r, FALSE));
    ShowField(r, 2, GetLimit(r, TRUE));
    // The limits come from stored parameters, but the current gain comes from the filter itself.
    ShowField(r, 1, RowFilter(r)->GetGainIndex());
  }
  // The mode controls are visible only while linked and while g_ModeRecallHidden is 0.
  const int show = IsLinked() && g_ModeRecallHidden == 0 ? SW_SHOW : SW_HIDE;
  for (CWnd* control : {static_cast<CWnd*>(&m_stcModeTitle), static_cast<CWnd*>(&m_stcModeLabel),
                        static_cast<CWnd*>(&m_cmbMode), static_cast<CWnd*>(&m_btnRecall)})
    control->ShowWindow(show);
  g_CurHiddenModeIndex = m_pSystemData->GetCurrentHideMode();
  m_modes.Fill(m_cmbMode, g_CurHiddenModeIndex);
  // Recall stays disabled until the stored hidden mode is a valid index.
  m_btnRecall.EnableWindow(CModeList::IsValidIndex(g_CurHiddenModeIndex));
}

void CSoundEnhanceDlg::OnSelchangeMode() {
  const int selection = m_cmbMode.GetCurSel();
  // An invalid selection leaves both the chosen mode and the Recall button as they were.
  if (!CModeList::IsValidIndex(selection)) return;
  g_CurHiddenModeIndex = selection;
  m_btnRecall.EnableWindow(TRUE);
}

void CSoundEnhanceDlg::OnRecallMode() {
  if (!m_pSystemData) return;
  // When unlinked, a message box tells the user and nothing is sent.
  if (!IsLinked()) {
    MessageBox(g_UIText[13][2], g_UIText[13][3], MB_OK);
    return;
  }
  const int index = g_CurHiddenModeIndex;
  if (!CModeList::IsValidIndex(index)) return;
  if (MessageBox(CModeList::Question(g_UIText[13][0], index, m_modes.GetName(index)), "Confirm",
                 MB_OKCANCEL) != IDOK)
    return;
  m_pSystemData->SetCurrentHideMode(static_cast<short>(index));
  m_pSystemData->SetCurrentHideModeChanged(FALSE);
  // The changed flag is cleared first. The main window then receives the mode as index + 1, so the
  // first mode goes out as 1.
  SendToMain(WM_RECALL_HIDDEN_MODE, 0, index + 1);
}
