/*
 * Runs the page with the user music and mic EQs, three start-up volume sliders, the music-to-main
 * high-pass type and frequency, and the LR and mode-volume switches. OnInitDialog binds pointers
 * into the document and lays out the controls. RefreshFromData copies the model into every
 * control, and the command, slider and drop-list handlers write each change straight back. Each
 * band block reaches its filters through its own UserEQ adapter.
 */
#include "pages/settings/hideonedlg.h"

#include <algorithm>
#include <utility>

#include "controls/conversiontool.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "pages/pageslider.h"
#include "pages/slopelist.h"
#include "pages/valueformat.h"

using namespace zorbel::pages;
using namespace zorbel::resources;

namespace {
constexpr COLORREF kSwitchText = RGB(76, 123, 144);
// Pixels between a switch's bottom edge and the top of its note.
constexpr int kNoteGap = 3;

// Both blocks use five bands and the large type font; the mic block gets its own number-face
// bitmaps.
EQBandColumnsStyle UserEQStyle(BOOL mic) {
  EQBandColumnsStyle style;
  style.bands = CHideOneDlg::kBands;
  style.smallTypeFont = FALSE;
  if (mic) {
    style.numberFace = 243;
    style.numberFaceChecked = 242;
  }
  return style;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHideOneDlg, CPageDlg)
ON_MESSAGE(WM_SLIDER_MOVING, OnSliderMessage)
ON_MESSAGE(WM_SLIDER_MOVED, OnSliderMessage)
ON_MESSAGE(WM_DROPLIST_SELCHANGE, OnDropListSelChange)
END_MESSAGE_MAP()

CHideOneDlg::CHideOneDlg(CWnd* pParent)
    : CPageDlg(IDD, pParent),
      m_MusicBands(kUserMusicBandIds, UserEQStyle(FALSE), &m_MusicEQ),
      m_MicBands(kUserMicBandIds, UserEQStyle(TRUE), &m_MicEQ) {
  // The band blocks are hosted by m_MusicEQ and m_MicEQ, so each asks its own adapter for filters.
  RegisterHideOneDialog();
}

CHideOneDlg::~CHideOneDlg() = default;

CFilter* CHideOneDlg::UserEQ::GetBandFilter(int band) {
  const CAudioSoundEnhanceData* d = m_page.m_pSoundEnhanceData;
  // Stays null until OnInitDialog binds the document's data.
  if (!d) return nullptr;
  return m_bMic ? d->GetMicFilter(band) : d->GetMusicFilter(band);
}

void CHideOneDlg::UserEQ::SettleBandChannel() {
  // Child 0 of the aux page is the music user EQ and child 1 the mic one. The edited block's
  // selected band stays highlighted.
  FollowUserEQ(kPageAux, m_bMic ? 1 : 0, (m_bMic ? m_page.m_MicBands : m_page.m_MusicBands).m_nSelBand);
}

int CHideOneDlg::LimitGain(BOOL mic, int band, int gain) const {
  // With no data, or a band outside 0..4, the gain comes back untouched.
  if (!m_pSoundEnhanceData || band < 0 || band >= kBands) return gain;
  // The gain is raised to kGainFloor first and then clamped. Mic bands use bounds 5..9, so mic
  // band 2 reads bounds 7.
  return m_pSoundEnhanceData->GetGainBounds(band + (mic ? kBands : 0)).Clamp(std::max(gain, kGainFloor));
}

void CHideOneDlg::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HIDEONE_MUSIC_TITLE, m_MusicTitle);
  DDX_Control(pDX, IDC_HIDEONE_MIC_TITLE, m_MicTitle);
  m_MusicBands.DoDataExchange(pDX);
  m_MicBands.DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HIDEONE_VOLUME_TITLE, m_VolumeTitle);
  // RefreshFromData fills these rows as the music, mic and effect start volumes.
  for (int r = 0; r < 3; ++r) {
    DDX_Control(pDX, static_cast<int>(InitVolumeLabelId(r)), m_InitLabel[r]);
    DDX_Control(pDX, static_cast<int>(InitVolumeValueId(r)), m_InitValue[r]);
    DDX_Control(pDX, static_cast<int>(InitVolumeSliderId(r)), m_InitSlider[r]);
  }
  DDX_Control(pDX, IDC_HIDEONE_HP_TYPE_LABEL, m_HPTypeLabel);
  DDX_Control(pDX, IDC_HIDEONE_HP_FREQ_LABEL, m_HPFreqLabel);
  DDX_Control(pDX, IDC_HIDEONE_HP_TYPE, m_HPType);
  DDX_Control(pDX, IDC_HIDEONE_HP_FREQ, m_HPFreq);
  DDX_Control(pDX, IDC_HIDEONE_HP_FREQ_VALUE, m_HPFreqValue);
  DDX_Control(pDX, IDC_HIDEONE_LR_SWITCH, m_btnLR);
  DDX_Control(pDX, IDC_HIDEONE_MODE_SWITCH, m_btnModeVolume);
  DDX_Control(pDX, IDC_HIDEONE_LR_LABEL, m_LRLabel);
  DDX_Control(pDX, IDC_HIDEONE_LR_NOTE, m_LRNote);
  DDX_Control(pDX, IDC_HIDEONE_MODE_LABEL, m_ModeLabel);
  DDX_Control(pDX, IDC_HIDEONE_MODE_NOTE, m_ModeNote);
  DDX_Control(pDX, IDC_HIDEONE_LR_STATE, m_LRState);
  DDX_Control(pDX, IDC_HIDEONE_MODE_STATE, m_ModeState);
}

BOOL CHideOneDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pAudioData = GetPagesDocument();
  // Both sub-pointers stay null without a document; the handlers below check one of these pointers
  // first.
  m_pVolSettingData = m_pAudioData ? &m_pAudioData->m_VolSettingData : nullptr;
  m_pSoundEnhanceData = m_pAudioData ? &m_pAudioData->m_SoundEnhanceData : nullptr;
  m_MusicTitle.SetTextColor(kCaptionText);
  m_MicTitle.SetTextColor(kCaptionText);
  m_MusicBands.Setup();
  m_MicBands.Setup();

  m_VolumeTitle.SetTextColor(kCaptionText);
  for (int r = 0; r < 3; ++r) {
    m_InitLabel[r].SetTextColor(kCaptionText);
    m_InitValue[r].SetTextColor(kValueText);
    // Each slider starts at 0 until RefreshFromData loads the stored volumes.
    SetupPageSlider(m_InitSlider[r], {280, 279, 282, 281}, kVolumeTop, 0);
  }
  for (CStaticTrans* label : {&m_HPTypeLabel, &m_HPFreqLabel, &m_HPFreqValue})
    label->SetTextColor(kValueText);
  SetupSlopeList(m_HPType, this, kHideOneHPNotify);
  SetupPageSlider(m_HPFreq, {169, 170, 171, 168}, kMaxFreqIndex, 100);

  for (CXPButton* b : {&m_btnLR, &m_btnModeVolume}) {
    b->SetBitmaps(277, 277, 277, 278, 278, 278);
    b->SetTextColor(kSwitchText);
    b->SetCheck(0);
    // The switches carry no caption; their state goes to the state labels through ShowSwitch.
    b->SetWindowText("");
  }
  for (CStaticTrans* label : {&m_LRLabel, &m_ModeLabel, &m_LRState, &m_ModeState})
    label->SetTextColor(kCaptionText);
  // Each note stands the same gap under its switch, whatever the dialog units made of the layout.
  const std::pair<CXPButton*, CStaticTrans*> notes[] = {{&m_btnLR, &m_LRNote},
                                                        {&m_btnModeVolume, &m_ModeNote}};
  for (const auto& [button, note] : notes) {
    CRect b, n;
    button->GetWindowRect(&b);
    note->GetWindowRect(&n);
    // Both rects move into client coordinates. A button bottom at 120 puts its note's top at 123,
    // with the note's left edge and size kept.
    ScreenToClient(&b);
    ScreenToClient(&n);
    note->MoveWindow(n.left, b.bottom + kNoteGap, n.Width(), n.Height());
    note->SetTextColor(kNoteText);
  }
  SetLanguageTexts();
  return TRUE;
}

void CHideOneDlg::SetLanguageTexts() {
  m_MusicBands.SetLanguageTexts();
  m_MusicTitle.SetWindowText(g_UIText[14][4]);
  m_MicTitle.SetWindowText(g_UIText[14][5]);
  m_VolumeTitle.SetWindowText(g_UIText[12][0]);
  for (int r = 0; r < 3; ++r) m_InitLabel[r].SetWindowText(g_UIText[12][1 + r]);
  m_HPTypeLabel.SetWindowText(g_UIText[12][4]);
  m_HPFreqLabel.SetWindowText(g_UIText[12][5]);
  m_LRLabel.SetWindowText(g_UIText[12][8]);
  m_LRNote.SetWindowText(g_UIText[12][9]);
  m_ModeLabel.SetWindowText(g_UIText[12][10]);
  m_ModeNote.SetWindowText(g_UIText[12][11]);
}

void CHideOneDlg::ShowSwitch(CXPButton& button, CStaticTrans& state, BOOL pressed) {
  button.SetCheck(pressed ? 1 : 0);
  state.SetTextColor(kValueText);
  state.SetWindowText(g_UIText[12][pressed ? 12 : 13]);
}

void CHideOneDlg::ShowHPFreq(int index) {
  m_HPFreqValue.SetTextColor(kValueText);
  m_HPFreqValue.SetWindowText(FormatValue(ValueFormat::kFreq, index));
}

void CHideOneDlg::ShowInitVolume(int row, int value) {
  CString text;
  text.Format("%d", value);
  m_InitValue[row].SetTextColor(kValueText);
  m_InitValue[row].SetWindowText(text);
}

void CHideOneDlg::RefreshFromData() {
  // Pointed only while on screen, and only at the music EQ.
  if (GetSafeHwnd() && IsWindowVisible()) PointGraph(m_MusicBands.m_nSelBand);
  // m_pVolSettingData is set whenever m_pAudioData is, so the reads below need no check of their
  // own.
  if (!m_pAudioData) return;
  for (int c = 0; c < kBands; ++c) {
    m_MusicBands.FillColumn(c, c);
    m_MicBands.FillColumn(c, c);
  }
  const short volumes[3] = {m_pVolSettingData->GetInitMusicVolume(), m_pVolSettingData->GetInitMicVolume(),
                            m_pVolSettingData->GetInitEffectVolume()};
  for (int r = 0; r < 3; ++r) {
    ShowInitVolume(r, volumes[r]);
    m_InitSlider[r].SetPos(volumes[r]);
  }
  const CAudioMusicData* music = m_pAudioData->GetMusicData(0);
  m_HPFreq.SetPos(music->GetMusicToMainHPFreq());
  ShowHPFreq(music->GetMusicToMainHPFreq());
  ShowSlopeType(m_HPType, music->GetMusicToMainHPType());
  // The LR switch is pressed when the value is 0, and the mode switch for any nonzero value.
  ShowSwitch(m_btnLR, m_LRState, m_pAudioData->m_SystemData.GetLRIndependent() == 0);
  ShowSwitch(m_btnModeVolume, m_ModeState, m_pVolSettingData->GetModeAloneVolume() != 0);
}

void CHideOneDlg::UpdateFilterFromCurve(int band) {
  if (m_pAudioData) m_MusicBands.FollowCurve(band, FALSE);
}
void CHideOneDlg::UpdateFilterQFromCurve(int band) {
  if (m_pAudioData) m_MusicBands.FollowCurve(band, TRUE);
}
BOOL CHideOneDlg::TakeCurveNotice(int child, CurveNotice notice, int band) {
  // Child 0 goes to the music block; any other child is taken for the mic block.
  if (child == 0) return PassCurveNotice(*this, notice, band);
  if (GetSafeHwnd() == nullptr) return TRUE;
  // Every notice other than kMoved goes to the Q variant.
  if (notice == CurveNotice::kMoved)
    UpdateMicFilterFromCurve(band);
  else
    UpdateMicFilterQFromCurve(band);
  return TRUE;
}

void CHideOneDlg::UpdateMicFilterFromCurve(int band) {
  if (m_pAudioData) m_MicBands.FollowCurve(band, FALSE);
}
void CHideOneDlg::UpdateMicFilterQFromCurve(int band) {
  if (m_pAudioData) m_MicBands.FollowCurve(band, TRUE);
}

BOOL CHideOneDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The band blocks get the first chance, so an id they claim never reaches the switch tests.
  if (HIWORD(wParam) == 0 && m_pAudioData) {
    const UINT id = LOWORD(wParam);
    if (m_MusicBands.OnCommand(id) || m_MicBands.OnCommand(id)) return TRUE;
    if (id == IDC_HIDEONE_LR_SWITCH) {
      OnLRIndependent();
      return TRUE;
    }
    if (id == IDC_HIDEONE_MODE_SWITCH) {
      OnModeAloneVolume();
      return TRUE;
    }
  }
  return CPageDlg::OnCommand(wParam, lParam);
}

LRESULT CHideOneDlg::OnSliderMessage(WPARAM wParam, LPARAM) {
  return UpdateFromSlider(static_cast<UINT>(wParam));
}

LRESULT CHideOneDlg::UpdateFromSlider(UINT id) {
  // Always returns 1. Band sliders come first, then the volume rows and the high-pass slider; an
  // unknown id does nothing.
  if (!m_pAudioData || m_MusicBands.OnSlider(id) || m_MicBands.OnSlider(id)) return 1;
  for (int r = 0; r < 3; ++r) {
    if (id != InitVolumeSliderId(r)) continue;
    const int v = m_InitSlider[r].GetPos();
    ShowInitVolume(r, v);
    const short value = static_cast<short>(v);
    if (r == 0)
      m_pVolSettingData->SetInitMusicVolume(value);
    else if (r == 1)
      m_pVolSettingData->SetInitMicVolume(value);
    else
      m_pVolSettingData->SetInitEffectVolume(value);
    return 1;
  }
  if (id == IDC_HIDEONE_HP_FREQ) {
    const int v = m_HPFreq.GetPos();
    ShowHPFreq(v);
    m_pAudioData->GetMusicData(0)->SetMusicToMainHPFreq(static_cast<short>(v));
  }
  return 1;
}

LRESULT CHideOneDlg::OnDropListSelChange(WPARAM wParam, LPARAM lParam) {
  // Stores only the high-pass list's index within 0..kCrossoverTypeCount-1 and always returns 0.
  if (wParam == kHideOneHPNotify && m_pAudioData && lParam >= 0 && lParam < kCrossoverTypeCount)
    m_pAudioData->GetMusicData(0)->SetMusicToMainHPType(static_cast<short>(lParam));
  return 0;
}

// Copies music channel 0 over channel 1 and turns all three links on. For output group 0 or 1,
// that group's main-out and around data are also copied to group+2, so group 1 goes into 3; any
// other group gets only the link flags.
void CHideOneDlg::CoupleChannels() {
  CAudioData& d = *m_pAudioData;
  CAudioMusicData* music0 = d.GetMusicData(0);
  d.GetMusicData(1)->CopyFrom(music0);
  d.GetMusicData(1)->UpdateCurve();
  g_MusicLink = 1;
  music0->SetMusicLink(1);
  if (g_OutputGroup == 0 || g_OutputGroup == 1) {
    const int from = g_OutputGroup, to = g_OutputGroup + 2;
    d.GetMainOutData(to)->CopyFrom(d.GetMainOutData(from));
    d.GetMainOutData(to)->UpdateCurve();
    d.GetAroundData(to)->CopyFrom(d.GetAroundData(from));
    d.GetAroundData(to)->UpdateCurve();
  }
  g_MainOutLink = g_AroundLink = 1;
  music0->SetMainOutLink(1);
  music0->SetAroundLink(1);
}

void CHideOneDlg::OnLRIndependent() {
  if (!m_pAudioData) return;
  // A stored 1 becomes 0, and any other value becomes 1.
  const short value = m_pAudioData->m_SystemData.GetLRIndependent() == 1 ? 0 : 1;
  ShowSwitch(m_btnLR, m_LRState, value == 0);
  // Coupling runs before the store. From a stored 0, the switch shows released, channel 0 is
  // copied over channel 1, and then 1 is stored.
  if (value == 1) CoupleChannels();
  m_pAudioData->m_SystemData.SetLRIndependent(value);
  g_LRIndependent = value;
}

void CHideOneDlg::OnModeAloneVolume() {
  if (!m_pVolSettingData) return;
  // Same toggle; here the switch is pressed for the new value 1.
  const short value = m_pVolSettingData->GetModeAloneVolume() == 1 ? 0 : 1;
  ShowSwitch(m_btnModeVolume, m_ModeState, value == 1);
  m_pVolSettingData->SetModeAloneVolume(value);
}
