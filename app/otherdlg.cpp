#include "app/otherdlg.h"

#include <optional>
#include <vector>

#include "app/barstyle.h"
#include "app/okcanceldlg.h"
#include "app/recorder.h"
#include "app/switchchdlg.h"
#include "controls/drawcurve.h"
#include "link/command.h"
#include "link/linkapp.h"
#include "link/linkstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/input/echodlg.h"
#include "pages/input/effectdlg.h"
#include "pages/input/micadlg.h"
#include "pages/input/micbdlg.h"
#include "pages/input/micpage.h"
#include "pages/input/musicdlg.h"
#include "pages/input/recordscoredlg.h"
#include "pages/input/reverbdlg.h"
#include "pages/output/arounddlg.h"
#include "pages/output/cendlg.h"
#include "pages/output/dynamiceqdlg.h"
#include "pages/output/mainoutdlg.h"
#include "pages/output/subdlg.h"
#include "pages/pagegraph.h"
#include "pages/pagepointers.h"
#include "pages/settings/hidedlg.h"
#include "platform/gfx/dc.h"

namespace {

constexpr UINT kFace = 212, kFaceChecked = 211, kAutoFaceChecked = 272;
constexpr UINT kDimFace = 292, kFrozenFaceChecked = 293;
constexpr short kBandPeak = 1, kGainZero = 120, kQDefault = 16, kSlopeDefault = 16;
// Text table group of the strip's captions, and its items.
constexpr int kTextGroup = 4;

CAudioData& Doc() { return *GetLinkApp()->m_pAudioData; }
CAudioMusicData* Music(int ch) { return Doc().GetMusicData(ch); }

// The EQ the strip's bypass and reset act on for the page shown (the current channel).
struct PageEQ {
  const ViewRoute* route = nullptr;
  int channel = 0;

  explicit operator bool() const { return route != nullptr; }
  bool Bypassed() const { return route && route->IsBypassed(Doc(), channel); }
};

PageEQ CurrentEQ(int page) {
  PageEQ eq;
  eq.route = ShownRoute(page, &eq.channel);
  return eq;
}

const ViewPageRow& Row(int page) {
  static const ViewPageRow kNoPage = {};
  const ViewPageRow* row = PageRow(page);
  return row ? *row : kNoPage;
}

bool IsOutputPage(int page) { return Row(page).IsOutput(); }
// Main output and surround: the pages with a left and a right side.
bool IsSidedOutputPage(int page) { return Row(page).IsSidedOutput(); }

// The output page's window.
COutputPage* OutputPage(int page) {
  return IsOutputPage(page) ? dynamic_cast<COutputPage*>(CSwitchChDlg::PageWindow(page)) : nullptr;
}

int OutputChannel(int page) { return PageChannel(page); }

void RefreshOutputPage(int page) {
  if (COutputPage* w = OutputPage(page)) w->RefreshFromData(OutputChannel(page));
}

void SelectOutputChannel(int page) {
  if (COutputPage* w = OutputPage(page)) w->SelectChannel(OutputChannel(page));
}

// The side buttons of a pair: Sync (side 0) links it, Left (1) and Right (2) unlink it and show
// that side. Each returns whether the Bypass button shows the EQ bypassed after an unlink, if it
// changes.
std::optional<bool> PressMusicSide(int side) {
  CAudioData& d = Doc();
  const bool sync = side == 0;
  g_MusicLink = sync;
  if (sync) {
    d.GetMusicData(1)->CopyFrom(d.GetMusicData(0));
    d.GetMusicData(1)->UpdateCurve();
    // Linked music is edited on channel 0 only; a reset or bypass must act on that channel too.
    ShowPageChannel(kPageMusic, 0);
  } else {
    ShowPageChannel(kPageMusic, side == 2 ? 1 : 0);
  }
  ShowPage(kPageMusic);
  if (g_pMusicDlg) g_pMusicDlg->SelectChannel(g_CurMusicChannel);
  Music(0)->SetMusicLink(sync);
  if (sync) return std::nullopt;
  return CurrentEQ(kPageMusic).Bypassed();
}

std::optional<bool> PressMicSide(int side) {
  CAudioData& d = Doc();
  const bool sync = side == 0;
  const int channel = side == 2 ? 1 : 0;
  g_MicLink = sync;
  if (sync) {
    d.GetMICData(1)->CopyFrom(d.GetMICData(0));
    d.GetMICData(1)->UpdateCurve();
  } else {
    ShowPageChannel(channel == 1 ? kPageMicB : kPageMicA, channel);
  }
  d.GetMICData(0)->SetMicLink(sync);
  if (g_pSwitchChDlg) g_pSwitchChDlg->SendMessage(WM_SELECT_MIC_PAGE, channel, 0);
  return std::nullopt;
}

// The right sides (channels 2, 3) of an output pair take the left sides' mix and bands.
template <class M>
void CopyLeftToRight(CAudioData& d, M* (CAudioData::*side)(int)) {
  for (int ch = 0; ch < 2; ++ch) {
    (d.*side)(ch + 2)->CopyFrom((d.*side)(ch));
    (d.*side)(ch + 2)->UpdateCurve();
  }
}

// Main output (`main`) or surround: the left sides 0 and 1 (groups), the right sides 2 and 3.
std::optional<bool> PressOutputSide(int side, bool main) {
  CAudioData& d = Doc();
  const int page = g_CurPage;
  const ViewPageRow& row = Row(page);
  const bool sync = side == 0;
  *row.link = sync;
  if (sync) {
    if (main)
      CopyLeftToRight(d, &CAudioData::GetMainOutData);
    else
      CopyLeftToRight(d, &CAudioData::GetAroundData);
  } else {
    ShowPageSide(main ? kPageMainOut : kPageAround, side == 1);
  }
  if (g_OutputGroup == 0 || g_OutputGroup == 1) ShowPageChannel(page, g_OutputGroup + (side == 2 ? 2 : 0));
  ShowPage(page);
  RefreshOutputPage(page);
  if (main)
    Music(0)->SetMainOutLink(sync);
  else
    Music(0)->SetAroundLink(sync);
  if (sync) return std::nullopt;
  return CurrentEQ(page).Bypassed();
}

// What the strip asks of each page: after its EQ was reset or bypassed, the page's own refresh,
// and after a reset whether the graph is pointed at the page's route again (band 0 selected);
// what its side buttons do (null: nothing beyond their own look).
struct StripPage {
  ViewPage page;
  void (*afterReset)();
  bool graphAfterReset;
  void (*afterBypass)();
  std::optional<bool> (*pressSide)(int side);
};

void SelectMusic() {
  if (g_pMusicDlg) g_pMusicDlg->SelectChannel(g_CurMusicChannel);
}
void SelectMic(CMicPage* page, int channel) {
  if (page && g_CurMicChannel == channel) page->SelectChannel(channel);
}
void ShowEffect() {
  if (g_pEffectDlg) g_pEffectDlg->ShowCurrentPage();
}
void SelectOutput() { SelectOutputChannel(g_CurPage); }
void RefreshRecordScore() {
  if (g_pRecordScoreDlg) g_pRecordScoreDlg->RefreshEQ();
}
void ShowHidden() {
  if (g_pHideDlg) g_pHideDlg->ShowCurrentPage();
}

// clang-format off
constexpr StripPage kStripPages[kViewPages] = {
    {kPageMusic, SelectMusic, true, SelectMusic, PressMusicSide},
    {kPageDynamicEQ, [] { ShowPage(kPageDynamicEQ); if (g_pDynamicEQDlg) g_pDynamicEQDlg->RefreshEQ(); }, false, nullptr, nullptr},
    {kPageMicA, [] { SelectMic(g_pMicADlg, 0); SelectMic(g_pMicBDlg, 1); }, true,
     [] { if (g_pMicADlg) g_pMicADlg->SelectChannel(g_CurMicChannel); }, PressMicSide},
    {kPageMicB, [] { SelectMic(g_pMicADlg, 0); SelectMic(g_pMicBDlg, 1); }, true,
     [] { if (g_pMicBDlg) g_pMicBDlg->SelectChannel(g_CurMicChannel); }, PressMicSide},
    {kPageEffect, ShowEffect, false,
     [] {
       int unit = 0;
       const bool reverb = ShownRoute(kPageEffect, &unit)->kind == kRouteReverb;
       if (!g_pEffectDlg) return;
       if (reverb && g_pEffectDlg->m_pReverbDlg) g_pEffectDlg->m_pReverbDlg->RefreshEQ(0);
       if (!reverb && g_pEffectDlg->m_pEchoDlg) g_pEffectDlg->m_pEchoDlg->SelectChannel(unit);
     }, nullptr},
    {kPageMainOut, SelectOutput, true, SelectOutput, [](int side) { return PressOutputSide(side, true); }},
    {kPageAround, SelectOutput, true, SelectOutput, [](int side) { return PressOutputSide(side, false); }},
    {kPageCen, SelectOutput, true, SelectOutput, nullptr},
    {kPageSub, SelectOutput, true, SelectOutput, nullptr},
    {kPageRecordScore, RefreshRecordScore, true, RefreshRecordScore, nullptr},
    {kPageSoundEnhance, nullptr, false, nullptr, nullptr},
    {kPageAux, nullptr, false, nullptr, nullptr},
    {kPageHidden, ShowHidden, true,
     [] { if (g_pHideDlg) g_pHideDlg->RefreshCurrentEQ(); }, nullptr},
};
// clang-format on
constexpr bool StripRowsInPageOrder() {
  for (int p = 0; p < kViewPages; ++p)
    if (kStripPages[p].page != p) return false;
  return true;
}
static_assert(StripRowsInPageOrder(), "kStripPages lists every page in page order");

// Route, graph editing and the page's input for the output page in the mode shown.
void ApplyOutputMode(int page, BOOL editable, CDrawCurve* graph) {
  ShowPage(page);
  if (graph) graph->m_bOutputEditable = editable;
  if (CDialog* w = OutputPage(page); w && w->GetSafeHwnd()) w->EnableWindow(editable);
}

// Every band of an EQ back to its default, without raising a band flag: the box resets its own
// copy from the reset packet.
void ResetBands(CModuleCurve& bands, const double* defaults, int defaultCount) {
  const int count = static_cast<int>(bands.m_EQ.GetSize());
  // The crossover's high-pass and low-pass filters come last and keep their settings.
  for (int i = 0; i < count && i < defaultCount; ++i) {
    CFilter* f = bands.m_EQ.GetFilter(i);
    if (!f || !f->IsEQBand()) continue;
    f->SetType(kBandPeak);
    f->SetFreqIndex(static_cast<short>(FreqToIndex(defaults[i])));
    f->SetGainIndex(kGainZero);
    f->SetQIndex(kQDefault);
    f->SetSlopeIndex(kSlopeDefault);
    f->SetAllChanged(FALSE);
    f->UpdateType();
    f->UpdateFreq();
    f->UpdateGain();
    f->UpdateQ();
    f->UpdateSlope();
  }
  bands.UpdateCurve();
}

}  // namespace

BEGIN_MESSAGE_MAP(COtherDlg, CDialog)
ON_BN_CLICKED(IDC_SPECTRUM, COtherDlg::OnSpectrum)
ON_BN_CLICKED(IDC_CAPTURE, COtherDlg::OnCapture)
ON_BN_CLICKED(IDC_SYNC, COtherDlg::OnSync)
ON_BN_CLICKED(IDC_LEFT, COtherDlg::OnLeft)
ON_BN_CLICKED(IDC_RIGHT, COtherDlg::OnRight)
ON_BN_CLICKED(IDC_MANUAL, COtherDlg::OnManual)
ON_BN_CLICKED(IDC_AUTO, COtherDlg::OnAuto)
ON_BN_CLICKED(IDC_SINGING, COtherDlg::OnSinging)
ON_BN_CLICKED(IDC_DANCING, COtherDlg::OnDancing)
ON_BN_CLICKED(IDC_EQ_RESET, COtherDlg::OnEqReset)
ON_BN_CLICKED(IDC_EQ_BYPASS, COtherDlg::OnEqBypass)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COtherDlg::COtherDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterOtherDialog(); }

void COtherDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPECTRUM, m_btnSpectrum);
  DDX_Control(pDX, IDC_CAPTURE, m_btnCapture);
  DDX_Control(pDX, IDC_SYNC, m_btnSync);
  DDX_Control(pDX, IDC_LEFT, m_btnLeft);
  DDX_Control(pDX, IDC_RIGHT, m_btnRight);
  DDX_Control(pDX, IDC_MANUAL, m_btnManual);
  DDX_Control(pDX, IDC_AUTO, m_btnAuto);
  DDX_Control(pDX, IDC_SINGING, m_btnSinging);
  DDX_Control(pDX, IDC_DANCING, m_btnDancing);
  DDX_Control(pDX, IDC_EQ_RESET, m_btnEqReset);
  DDX_Control(pDX, IDC_EQ_BYPASS, m_btnEqBypass);
}

BOOL COtherDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CLinkApp* app = GetLinkApp();
  m_pAudioData = app ? app->m_pAudioData : nullptr;
  m_pCommand = app ? app->m_pCommand : nullptr;
  m_pDrawCurve = g_pDrawCurve;
  CXPButton* all[] = {&m_btnSpectrum, &m_btnCapture, &m_btnSync,    &m_btnLeft,
                      &m_btnRight,    &m_btnManual,  &m_btnAuto,    &m_btnSinging,
                      &m_btnDancing,  &m_btnEqReset, &m_btnEqBypass};
  for (CXPButton* b : all) ShowStripButton(b, kAvailableColor, FALSE);
  SetTexts();
  return TRUE;
}

void COtherDlg::SetTexts() {
  const CString* t = g_UIText[kTextGroup];
  m_btnSpectrum.SetWindowText(t[4]);
  m_btnCapture.SetWindowText(t[5]);
  m_btnManual.SetWindowText(t[0]);
  m_btnAuto.SetWindowText(t[1]);
  m_btnSinging.SetWindowText(t[2]);
  m_btnDancing.SetWindowText(t[3]);
  m_btnEqReset.SetWindowText(t[15]);
  m_btnEqBypass.SetWindowText(t[16]);
  const int left = Row(g_CurPage).sideCaption;  // the caption item of Left; Right takes the next one
  if (left < 0) return;                         // the side buttons keep their captions
  m_btnSync.SetWindowText(t[6]);
  m_btnLeft.SetWindowText(t[left]);
  m_btnRight.SetWindowText(t[left + 1]);
}

void COtherDlg::UpdateButtons() {
  SetTexts();
  m_btnSpectrum.ShowWindow(SW_SHOW);
  m_btnCapture.ShowWindow(SW_SHOW);

  const int page = g_CurPage;
  const ViewPageRow& row = Row(page);
  const BOOL sides =
      row.sides == StripSides::kAlways || (row.sides == StripSides::kLinkable && !g_LRIndependent);
  const BOOL outputs = row.outputMode;
  const BOOL reset = row.eq == StripEQ::kReset || row.eq == StripEQ::kResetBypass;
  const BOOL pass = row.eq == StripEQ::kResetBypass;
  for (CXPButton* b : {&m_btnSync, &m_btnLeft, &m_btnRight}) b->ShowWindow(sides ? SW_SHOW : SW_HIDE);
  for (CXPButton* b : {&m_btnManual, &m_btnAuto, &m_btnSinging, &m_btnDancing})
    b->ShowWindow(outputs ? SW_SHOW : SW_HIDE);
  m_btnEqReset.ShowWindow(reset ? SW_SHOW : SW_HIDE);
  m_btnEqBypass.ShowWindow(pass ? SW_SHOW : SW_HIDE);

  if (!m_pAudioData) return;
  CAudioMusicData* music0 = Music(0);
  g_MusicLink = music0->GetMusicLink();
  g_MainOutLink = music0->GetMainOutLink();
  g_AroundLink = music0->GetAroundLink();
  g_ManualMode = music0->GetManualMode();
  g_OutputGroup = music0->GetOutputGroup();
  g_MicLink = Doc().GetMICData(0)->GetMicLink();

  const PageEQ eq = CurrentEQ(page);
  if (row.eq == StripEQ::kWhileShown) {
    m_btnEqReset.ShowWindow(eq ? SW_SHOW : SW_HIDE);
    m_btnEqBypass.ShowWindow(eq ? SW_SHOW : SW_HIDE);
  }
  if (row.eq == StripEQ::kReset) ShowStripButton(&m_btnEqReset, kAvailableColor, m_btnEqReset.GetCheck());
  if (row.eq == StripEQ::kNone || (row.eq == StripEQ::kWhileShown && !eq)) return;
  if (row.IsOutput() && !g_ManualMode) {
    ShowAutoMode();
    ApplyOutputMode(page, FALSE, m_pDrawCurve);
    return;
  }
  if (row.sides == StripSides::kAlways || (row.sides == StripSides::kLinkable && !row.IsOutput()))
    ShowSideOfChannel(*row.link, eq.channel);
  if (row.IsOutput()) {
    if (row.IsSidedOutput()) ShowSideOfChannel(*row.link, OutputChannel(page) >= 2 ? 1 : 0);
    ShowStripButton(&m_btnManual, kOnColor, TRUE);
    ShowStripButton(&m_btnAuto, kAvailableColor, FALSE);
    ShowGroup();
  }
  if (row.eq != StripEQ::kReset) ShowBypassBoth(eq.Bypassed());
}

void COtherDlg::ShowSide(int side) {
  ShowStripButton(&m_btnSync, side == 0 ? kOnColor : kAvailableColor, side == 0);
  ShowStripButton(&m_btnLeft, side == 1 ? kOnColor : kAvailableColor, side == 1);
  ShowStripButton(&m_btnRight, side == 2 ? kOnColor : kAvailableColor, side == 2);
}

void COtherDlg::ShowSideOfChannel(int link, int channel) { ShowSide(link ? 0 : (channel == 0 ? 1 : 2)); }

void COtherDlg::ShowGroup() {
  if (g_OutputGroup != 0 && g_OutputGroup != 1) return;
  ShowStripButton(&m_btnSinging, g_OutputGroup == 0 ? kOnColor : kAvailableColor, g_OutputGroup == 0);
  ShowStripButton(&m_btnDancing, g_OutputGroup == 1 ? kOnColor : kAvailableColor, g_OutputGroup == 1);
}

void COtherDlg::ShowBypassBoth(bool bypassed) {
  ShowBypassPass(bypassed);
  ShowStripButton(&m_btnEqReset, bypassed ? kResetBypassedColor : kAvailableColor, FALSE);
}

void COtherDlg::ShowBypassPass(bool bypassed) {
  ShowStripButton(&m_btnEqBypass, bypassed ? kOnColor : kAvailableColor, bypassed);
}

void COtherDlg::ShowAutoMode() {
  if (IsSidedOutputPage(g_CurPage))
    for (CXPButton* b : {&m_btnSync, &m_btnLeft, &m_btnRight}) ShowStripButton(b, kAutoDimColor, FALSE);
  ShowStripButton(&m_btnManual, kAvailableColor, FALSE);
  ShowStripButton(&m_btnAuto, kAutoOnColor, TRUE);
  for (CXPButton* b : {&m_btnSinging, &m_btnDancing, &m_btnEqReset, &m_btnEqBypass})
    ShowStripButton(b, kAutoDimColor, FALSE);
}

void COtherDlg::RepaintGraph() {
  if (m_pDrawCurve && m_pDrawCurve->GetSafeHwnd()) m_pDrawCurve->Invalidate(FALSE);
}

// ---- Spectrum ----------------------------------------------------------------------------------

void COtherDlg::OnSpectrum() {
  CRecorder* rec = g_pRecorder;
  if (!rec) return;
  rec->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
  g_RecorderOpen = rec->IsOpen();
  if (!g_RecorderOpen) {
    MessageBox(g_UIText[13][19], g_UIText[13][3], MB_OK);
    ShowStripButton(&m_btnSpectrum, kAvailableColor, FALSE);
    g_Recording = 0;
    g_SpectrumState = kSpectrumOff;
    ShowStripButton(&m_btnCapture, kRunningColor, FALSE, FALSE);
    return;
  }
  if (rec->IsRecording() || g_SpectrumState != kSpectrumOff) {
    rec->Stop();
    rec->Close();
    g_RecorderOpen = 0;
    ShowStripButton(&m_btnSpectrum, kAvailableColor, FALSE);
    g_Recording = 0;
    if (m_pDrawCurve) {
      m_pDrawCurve->ShowSpectrum(FALSE);
      m_pDrawCurve->ClearSpectrum();
    }
    RepaintGraph();
    g_SpectrumState = kSpectrumOff;
    ShowStripButton(&m_btnCapture, kRunningColor, FALSE, FALSE);
    return;
  }
  rec->Start();
  ShowStripButton(&m_btnSpectrum, kOnColor, TRUE);
  g_Recording = 1;
  if (m_pDrawCurve) m_pDrawCurve->ShowSpectrum(TRUE);
  RepaintGraph();
  g_SpectrumState = kSpectrumRunning;
  ShowStripButton(&m_btnCapture, kRunningColor, FALSE, TRUE);
}

void COtherDlg::OnCapture() {
  CRecorder* rec = g_pRecorder;
  if (!g_Recording || !rec) return;
  if (g_SpectrumState != kSpectrumFrozen) {
    rec->Stop();
    rec->Close();
    g_RecorderOpen = 0;
    if (m_pDrawCurve) m_pDrawCurve->ShowSpectrum(TRUE);  // the last bars stay
    ShowStripButton(&m_btnCapture, kFrozenColor, TRUE);
    g_SpectrumState = kSpectrumFrozen;
    return;
  }
  rec->Open(0, CALLBACK_FUNCTION, WAVE_MAPPER);
  rec->Start();
  g_RecorderOpen = rec->IsOpen();
  ShowStripButton(&m_btnCapture, kRunningColor, TRUE);
  g_SpectrumState = kSpectrumRunning;
  if (m_pDrawCurve) m_pDrawCurve->ShowSpectrum(TRUE);
  RepaintGraph();
}

// ---- Channel links -----------------------------------------------------------------------------

void COtherDlg::OnSync() { PressSide(0); }
void COtherDlg::OnLeft() { PressSide(1); }
void COtherDlg::OnRight() { PressSide(2); }

void COtherDlg::PressSide(int side) {
  const int page = g_CurPage;
  if (IsOutputPage(page) && !g_ManualMode) return;
  ShowSide(side);
  if (!m_pAudioData || PageRow(page) == nullptr || !kStripPages[page].pressSide) return;
  if (const std::optional<bool> bypassed = kStripPages[page].pressSide(side)) ShowBypassPass(*bypassed);
}

// ---- Output mode and group ---------------------------------------------------------------------

void COtherDlg::OnManual() {
  const int page = g_CurPage;
  if (!IsOutputPage(page) || !m_pAudioData) return;
  g_ManualMode = 1;
  Music(0)->SetManualMode(1);
  ShowStripButton(&m_btnManual, kOnColor, TRUE);
  ShowStripButton(&m_btnAuto, kAvailableColor, FALSE);
  if (IsSidedOutputPage(page)) ShowSideOfChannel(*Row(page).link, OutputChannel(page) >= 2 ? 1 : 0);
  ShowGroup();
  ShowStripButton(&m_btnEqReset, kAvailableColor, FALSE);
  ShowStripButton(&m_btnEqBypass, kAvailableColor, CurrentEQ(page).Bypassed());
  ApplyOutputMode(page, TRUE, m_pDrawCurve);
  RefreshOutputPage(page);
}

void COtherDlg::OnAuto() {
  const int page = g_CurPage;
  if (!IsOutputPage(page) || !m_pAudioData) return;
  g_ManualMode = 0;
  Music(0)->SetManualMode(0);
  ShowAutoMode();
  ApplyOutputMode(page, FALSE, m_pDrawCurve);
  RefreshOutputPage(page);
}

void COtherDlg::OnSinging() { PressGroup(0); }
void COtherDlg::OnDancing() { PressGroup(1); }

void COtherDlg::PressGroup(int group) {
  if (g_ManualMode != 1) return;
  ShowStripButton(&m_btnSinging, group == 0 ? kOnColor : kAvailableColor, group == 0);
  ShowStripButton(&m_btnDancing, group == 1 ? kOnColor : kAvailableColor, group == 1);
  const int page = g_CurPage;
  if (!IsOutputPage(page) || !m_pAudioData) return;
  g_OutputGroup = group;
  if (page == kPageMainOut) {
    ShowPageChannel(page, g_MainOutLink || g_MainOutLeft ? group : group + 2);
  } else if (page == kPageAround) {
    ShowPageChannel(page, g_AroundLink || g_AroundLeft ? group : group + 2);
  } else {
    ShowPageChannel(page, group);
    if (g_MainOutLink) ShowPageChannel(kPageMainOut, group);
    if (g_AroundLink) ShowPageChannel(kPageAround, group);
  }
  Music(0)->SetOutputGroup(static_cast<short>(group));
  ApplyOutputMode(page, TRUE, m_pDrawCurve);
  RefreshOutputPage(page);
  ShowBypassPass(CurrentEQ(page).Bypassed());
}

// ---- EQ reset and bypass -----------------------------------------------------------------------

BOOL COtherDlg::ConfirmReset() {
  COkCancelDlg::Ask(g_UIText[13][23], g_UIText[13][22]);
  return g_ConfirmEQReset == 1;
}

void COtherDlg::OnEqReset() {
  const int page = g_CurPage;
  const ViewPageRow& row = Row(page);
  if (!m_pAudioData || row.eq == StripEQ::kNone) return;
  const PageEQ eq = CurrentEQ(page);
  if (eq.Bypassed()) return;
  if (row.IsOutput() && !g_ManualMode) return;
  if (!ConfirmReset()) return;
  // No EQ below level 2, nor on the hidden system page.
  if (!eq) return;

  CAudioData& d = Doc();
  const ViewRoute& route = *eq.route;
  int defaultCount = 0;
  const double* defaults = GetDefaultEQFreqTable(route.kind, &defaultCount);
  std::vector<int> resets;
  for (int c = 0; c < route.channels; ++c) {
    CAudioModule* module = route.Covers(eq.channel, c) ? route.Module(d, c) : nullptr;
    if (!module) continue;
    ResetBands(module->GetBandSet(route.set), defaults, defaultCount);
    const int n = route.EQNumber(c);
    if (resets.empty() || resets.back() != n) resets.push_back(n);
  }
  const StripPage& strip = kStripPages[page];
  if (strip.afterReset) strip.afterReset();
  // The graph shows the EQ just reset; music's channel is the graph's own (the page shows channel 0
  // of a linked pair), so it is named.
  if (strip.graphAfterReset && route.kind == kRouteMusic)
    zorbel::pages::PointGraphAtMusic(eq.channel, 0);
  else if (strip.graphAfterReset)
    zorbel::pages::PointGraph(0);
  // Unlinked, the bands are reset here only: a queued reset would reach the next box, stale.
  if (!m_pCommand || !g_Connected) return;
  for (int n : resets)
    if (CSendData* packet = d.BuildEQResetPacket(n)) m_pCommand->AddCommand(packet);
}

void COtherDlg::OnEqBypass() {
  const int page = g_CurPage;
  const ViewPageRow& row = Row(page);
  if (!m_pAudioData || (row.eq != StripEQ::kResetBypass && row.eq != StripEQ::kWhileShown)) return;
  const PageEQ eq = CurrentEQ(page);
  if (!eq) return;
  const short value = eq.Bypassed() ? 0 : 1;
  ShowBypassBoth(value != 0);
  eq.route->SetBypass(Doc(), eq.channel, value);
  ShowEditedRoute(page);
  if (kStripPages[page].afterBypass) kStripPages[page].afterBypass();
}

void COtherDlg::ShowEQButtonsFor(const ViewRoute* route, int channel) {
  if (!GetSafeHwnd()) return;
  if (route && m_pAudioData) {
    const BOOL on = route->IsBypassed(*m_pAudioData, channel);
    m_btnEqBypass.SetTextColor(on ? kOnColor : kAvailableColor);
    m_btnEqBypass.SetCheck(on);
    m_btnEqBypass.Invalidate();
  }
  m_btnEqReset.ShowWindow(route ? SW_SHOW : SW_HIDE);
  m_btnEqBypass.ShowWindow(route ? SW_SHOW : SW_HIDE);
}

void COtherDlg::ShowStripButton(CXPButton* button, COLORREF textColor, BOOL checked) {
  if (textColor == kAutoDimColor || textColor == kResetBypassedColor)
    SetFaces(*button, kDimFace, kDimFace);
  else if (textColor == kFrozenColor)
    SetFaces(*button, kFace, kFrozenFaceChecked);
  else
    SetFaces(*button, kFace, button == &m_btnAuto ? kAutoFaceChecked : kFaceChecked);
  SetButtonState(button, textColor, checked);
}

void COtherDlg::ShowStripButton(CXPButton* button, COLORREF textColor, BOOL checked, BOOL visible) {
  ShowStripButton(button, textColor, checked);
  button->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void COtherDlg::OnPaint() { PaintBackground(*this, kBackColor); }

BOOL COtherDlg::OnEraseBkgnd(CDC*) { return TRUE; }
