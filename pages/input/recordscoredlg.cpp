/*
 * Runs the recording-output page on a single module with no channels and no link. Its three EQ
 * bands and its crossover come through route module 0. Its five source levels, their polarity
 * buttons and its two mutes are parameters of the document's m_RecordScoreData, reached through
 * RowModule. Refreshing points the graph first and fills the controls only when a module exists. A
 * click on a mute button toggles the stored parameter and redraws that button.
 */
#include "pages/input/recordscoredlg.h"

#include "model/audiodata.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"

using namespace zorbel::pages;
using zorbel::resources::kRecordScoreIds;

namespace {
constexpr int kSources = 5;
// Upper end of every level row's range.
constexpr int kMaxLevel = 200;

// Level rows in the order music, mic, echo A, echo B, reverb, with captions at text group 9, items
// 0 to 4.
constexpr ParamRow kRows[kSources] = {
    {kRecordScoreIds.level[0], CAudioRecordScoreData::kMusicLevel, kMaxLevel, ValueFormat::kLevel, 9, 0},
    {kRecordScoreIds.level[1], CAudioRecordScoreData::kMicLevel, kMaxLevel, ValueFormat::kLevel, 9, 1},
    {kRecordScoreIds.level[2], CAudioRecordScoreData::kEchoALevel, kMaxLevel, ValueFormat::kLevel, 9, 2},
    {kRecordScoreIds.level[3], CAudioRecordScoreData::kEchoBLevel, kMaxLevel, ValueFormat::kLevel, 9, 3},
    {kRecordScoreIds.level[4], CAudioRecordScoreData::kReverbLevel, kMaxLevel, ValueFormat::kLevel, 9, 4},
};
constexpr PolarityButton kPolarity[kSources] = {
    {kRecordScoreIds.polarity[0], CAudioRecordScoreData::kMusicPolarity},
    {kRecordScoreIds.polarity[1], CAudioRecordScoreData::kMicPolarity},
    {kRecordScoreIds.polarity[2], CAudioRecordScoreData::kEchoAPolarity},
    {kRecordScoreIds.polarity[3], CAudioRecordScoreData::kEchoBPolarity},
    {kRecordScoreIds.polarity[4], CAudioRecordScoreData::kReverbPolarity},
};
// Mute parameter by side: index 0 left, index 1 right, the same order as m_Mute.
constexpr int kMuteParam[2] = {CAudioRecordScoreData::kLeftMute, CAudioRecordScoreData::kRightMute};

// Three bands; unlike the other input pages, the Q spins stay visible and the selected number is
// not checked.
EQBandColumnsStyle RecordBandStyle() {
  EQBandColumnsStyle s;
  s.bands = 3;
  s.selectedNumberText = RGB(6, 255, 255);
  s.numberText = kCaptionText;
  s.checkSelectedNumber = FALSE;
  s.smallTypeFont = FALSE;
  s.hideQSpins = FALSE;
  return s;
}

// Five rows and five polarity buttons; the skins are bitmap numbers passed on as they stand.
const InputPageLayout kLayout = {
    kPageRecordScore,
    0,
    kRecordScoreIds.bands,
    RecordBandStyle(),
    kRecordScoreIds.crossover,
    {184, 183, 252, 251},
    0,
    kRows,
    kSources,
    {182, 181, 252, 251},
    kPolarity,
    kSources,
};
}  // namespace

CRecordScoreDlg::CRecordScoreDlg(CWnd* pParent) : CInputPage(IDD, kLayout, pParent) {}

CAudioEQModule* CRecordScoreDlg::Module() { return RouteModule(0); }

CAudioModule* CRecordScoreDlg::RowModule() {
  // Null without a document.
  return m_pAudioData ? &m_pAudioData->m_RecordScoreData : nullptr;
}

void CRecordScoreDlg::DoDataExchange(CDataExchange* pDX) {
  CInputPage::DoDataExchange(pDX);
  for (int side = 0; side < 2; ++side)
    DDX_Control(pDX, static_cast<int>(kRecordScoreIds.mute[side]), m_Mute[side]);
  DDX_Control(pDX, static_cast<int>(kRecordScoreIds.crossoverCaption), m_CrossoverCaption);
}

// Both mutes start checked; ShowMute sets them from the data on the next refresh.
void CRecordScoreDlg::SetupPage() {
  for (CXPButton& mute : m_Mute) {
    mute.SetBitmaps(192, 192, 192, 228, 228, 228);
    mute.SetTextColor(kButtonText);
    mute.SetCheck(1);
  }
  m_CrossoverCaption.SetTextColor(kCaptionText);
}

void CRecordScoreDlg::SetLanguageTexts() {
  CInputPage::SetLanguageTexts();
  // Mute captions use items 5 and 6 of text group 9, and the crossover caption uses item 22.
  SetTableText(m_Mute[0], 9, 5);
  SetTableText(m_Mute[1], 9, 6);
  SetTableText(m_CrossoverCaption, 9, 22);
}

void CRecordScoreDlg::ShowMute(int side) {
  // Any nonzero value counts as muted; the button is checked and takes the selected text colour.
  const BOOL muted = RowModule()->GetParam(kMuteParam[side]) != 0;
  m_Mute[side].SetTextColor(muted ? kSelectedText : kButtonText);
  m_Mute[side].SetCheck(muted ? 1 : 0);
}

void CRecordScoreDlg::RefreshFromData() {
  PointGraph();
  // Without an EQ module only the graph is pointed, and rows and mutes are not shown.
  if (!Module()) return;
  ShowColumns();
  ShowCrossover();
  ShowRows();
  for (int side = 0; side < 2; ++side) ShowMute(side);
}

void CRecordScoreDlg::RefreshEQ() {
  PointGraph();
  // The band columns are redrawn from band 0.
  if (Module()) m_Bands.ShowBandColumns(0);
}

BOOL CRecordScoreDlg::OnPageCommand(UINT id) {
  for (int side = 0; side < 2; ++side) {
    if (id != kRecordScoreIds.mute[side]) continue;
    CAudioModule* m = RowModule();
    // Toggles between 0 and 1; a stored nonzero value becomes 0.
    m->SetParam(kMuteParam[side], m->GetParam(kMuteParam[side]) != 0 ? 0 : 1);
    ShowMute(side);
    return TRUE;
  }
  return FALSE;
}
