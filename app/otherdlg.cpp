#include "app/otherdlg.h"

#include <vector>

#include "app/barstyle.h"
#include "app/okcanceldlg.h"
#include "app/recorder.h"
#include "app/switchchdlg.h"
#include "app/zorbeldlg.h"
#include "controls/drawcurve.h"
#include "link/command.h"
#include "link/linkapp.h"
#include "link/linkstate.h"
#include "model/accessstate.h"
#include "model/appmessages.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/datadefine.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"
#include "pages/input/echodlg.h"
#include "pages/input/effectdlg.h"
#include "pages/input/micadlg.h"
#include "pages/input/micbdlg.h"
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

// One EQ of the model with its bypass word, whatever the module class.
struct EQObject {
  CAudioEQModule* module = nullptr;
  short (*get)(const CAudioEQModule*) = nullptr;
  void (*set)(CAudioEQModule*, short) = nullptr;

  explicit operator bool() const { return module != nullptr; }
  short Bypass() const { return module ? get(module) : 0; }
  void SetBypass(short v) const {
    if (module) set(module, v);
  }
};

template <class M>
EQObject Of(M* m) {
  return {m, [](const CAudioEQModule* p) { return static_cast<const M*>(p)->GetEQBypass(); },
          [](CAudioEQModule* p, short v) { static_cast<M*>(p)->SetEQBypass(v); }};
}

CAudioData& Doc() { return *GetLinkApp()->m_pAudioData; }
CAudioMusicData* Music(int ch) { return Doc().GetMusicData(ch); }

// The EQ the strip's bypass and reset act on for the page shown (the current channel).
EQObject CurrentEQ(int page) {
  CAudioData& d = Doc();
  switch (page) {
    case 0:
      return Of(d.GetMusicData(g_CurMusicChannel));
    case 2:
    case 3:
      return Of(d.GetMICData(g_CurMicChannel));
    case 4:
      return g_CurEffectPage == 2 ? Of(&d.m_ReverbData) : Of(d.GetEchoData(g_CurEffectPage));
    case 5:
      return Of(d.GetMainOutData(g_CurMainOutChannel));
    case 6:
      return Of(d.GetAroundData(g_CurAroundChannel));
    case 7:
      return Of(d.GetCenData(g_CurCenChannel));
    case 8:
      return Of(d.GetSubData(g_CurSubChannel));
    case 9:
      return Of(&d.m_RecordScoreData);
    case 12:
      // Below level 2 the hidden pages container shows nothing, so it offers no EQ either.
      if (g_HiddenAccessLevel < 2) return {};
      if (g_CurHidePage == 0) return Of(&d.m_HideMusicData);
      if (g_CurHidePage == 1 || g_CurHidePage == 2) return Of(d.GetHideMICData(g_CurHidePage - 1));
      return {};
    default:
      return {};
  }
}

bool IsOutputPage(int page) { return page >= 5 && page <= 8; }
// Main output and surround: the pages with a left and a right side.
bool IsSidedOutputPage(int page) { return page == 5 || page == 6; }

// The output page's window (pages 5 to 8).
CDialog* OutputPage(int page) { return IsOutputPage(page) ? CSwitchChDlg::PageWindow(page) : nullptr; }

int& OutputChannel(int page) {
  switch (page) {
    case 5:
      return g_CurMainOutChannel;
    case 6:
      return g_CurAroundChannel;
    case 7:
      return g_CurCenChannel;
    default:
      return g_CurSubChannel;
  }
}

void RefreshOutputPage(int page) {
  const int ch = OutputChannel(page);
  switch (page) {
    case 5:
      if (g_pMainOutDlg) g_pMainOutDlg->RefreshFromData(ch);
      break;
    case 6:
      if (g_pAroundDlg) g_pAroundDlg->RefreshFromData(ch);
      break;
    case 7:
      if (g_pCenDlg) g_pCenDlg->RefreshFromData(ch);
      break;
    case 8:
      if (g_pSubDlg) g_pSubDlg->RefreshFromData(ch);
      break;
    default:
      break;
  }
}

void SelectOutputChannel(int page) {
  const int ch = OutputChannel(page);
  switch (page) {
    case 5:
      if (g_pMainOutDlg) g_pMainOutDlg->SelectChannel(ch);
      break;
    case 6:
      if (g_pAroundDlg) g_pAroundDlg->SelectChannel(ch);
      break;
    case 7:
      if (g_pCenDlg) g_pCenDlg->SelectChannel(ch);
      break;
    case 8:
      if (g_pSubDlg) g_pSubDlg->SelectChannel(ch);
      break;
    default:
      break;
  }
}

// Route, graph editing and the page's input for the output page in the mode shown.
void ApplyOutputMode(int page, BOOL editable, CDrawCurve* graph) {
  g_CurRouteKind = page;
  if (graph) graph->m_bOutputEditable = editable;
  if (CDialog* w = OutputPage(page); w && w->GetSafeHwnd()) w->EnableWindow(editable);
}

// Every band of an EQ back to its default, without raising a band flag: the box resets its own
// copy from the reset packet.
void ResetBands(CAudioEQModule* module, const double* defaults, int defaultCount) {
  if (!module) return;
  // The crossover's high-pass and low-pass filters come last and keep their settings.
  for (int i = 0; i < module->GetFilterCount() && i < defaultCount; ++i) {
    CFilter* f = module->GetFilter(i);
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
  module->UpdateCurve();
}

template <size_t N>
void ResetBands(CAudioEQModule* module, const double (&defaults)[N]) {
  ResetBands(module, defaults, static_cast<int>(N));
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
  int left = -1;  // the caption item of Left; Right takes the next one
  switch (g_CurPage) {
    case 0:
      left = 7;
      break;
    case 2:
    case 3:
      left = 9;
      break;
    case 5:
      left = 11;
      break;
    case 6:
      left = 13;
      break;
    default:
      return;  // the side buttons keep their captions
  }
  m_btnSync.SetWindowText(t[6]);
  m_btnLeft.SetWindowText(t[left]);
  m_btnRight.SetWindowText(t[left + 1]);
}

void COtherDlg::UpdateButtons() {
  SetTexts();
  m_btnSpectrum.ShowWindow(SW_SHOW);
  m_btnCapture.ShowWindow(SW_SHOW);

  const int page = g_CurPage;
  BOOL sides = page == 0 || page == 2 || page == 3 || IsSidedOutputPage(page);
  if (g_LRIndependent) sides = page == 2 || page == 3;
  const BOOL outputs = IsOutputPage(page);
  const BOOL reset = page >= 0 && page <= 9;
  const BOOL pass = reset && page != 1;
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

  switch (page) {
    case 0:
      ShowSideOfChannel(g_MusicLink, g_CurMusicChannel);
      ShowBypassBoth(music0->GetEQBypass());
      break;
    case 1:
      ShowStripButton(&m_btnEqReset, kAvailableColor, m_btnEqReset.GetCheck());
      break;
    case 2:
    case 3:
      ShowSideOfChannel(g_MicLink, g_CurMicChannel);
      ShowBypassBoth(CurrentEQ(page).Bypass());
      break;
    case 4:
    case 9:
      ShowBypassBoth(CurrentEQ(page).Bypass());
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      if (!g_ManualMode) {
        ShowAutoMode();
        ApplyOutputMode(page, FALSE, m_pDrawCurve);
        break;
      }
      if (IsSidedOutputPage(page))
        ShowSideOfChannel(page == 5 ? g_MainOutLink : g_AroundLink, OutputChannel(page) >= 2 ? 1 : 0);
      ShowStripButton(&m_btnManual, kOnColor, TRUE);
      ShowStripButton(&m_btnAuto, kAvailableColor, FALSE);
      ShowGroup();
      ShowBypassBoth(CurrentEQ(page).Bypass());
      break;
    case 12: {
      const EQObject eq = CurrentEQ(page);
      m_btnEqReset.ShowWindow(eq ? SW_SHOW : SW_HIDE);
      m_btnEqBypass.ShowWindow(eq ? SW_SHOW : SW_HIDE);
      if (eq) ShowBypassBoth(eq.Bypass());
      break;
    }
    default:
      break;
  }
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

void COtherDlg::ShowBypassBoth(short bypass) {
  ShowStripButton(&m_btnEqBypass, bypass ? kOnColor : kAvailableColor, bypass != 0);
  ShowStripButton(&m_btnEqReset, bypass ? kResetBypassedColor : kAvailableColor, FALSE);
}

void COtherDlg::ShowBypassPass(short bypass) {
  ShowStripButton(&m_btnEqBypass, bypass ? kOnColor : kAvailableColor, bypass != 0);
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
  if (!m_pAudioData) return;
  CAudioData& d = Doc();
  const bool sync = side == 0;
  const int channel = side == 2 ? 1 : 0;
  switch (page) {
    case 0:
      g_MusicLink = sync;
      if (sync) {
        d.GetMusicData(1)->CopyFrom(d.GetMusicData(0));
        d.GetMusicData(1)->UpdateCurve();
        // Linked music is edited on channel 0 only; a reset or bypass must act on that channel too.
        g_CurMusicChannel = 0;
      } else {
        g_CurMusicChannel = channel;
      }
      g_CurRouteKind = 0;
      if (g_pMusicDlg) g_pMusicDlg->SelectChannel(g_CurMusicChannel);
      Music(0)->SetMusicLink(sync);
      if (!sync) ShowBypassPass(Music(0)->GetEQBypass());
      break;
    case 2:
    case 3:
      g_MicLink = sync;
      if (sync) {
        d.GetMICData(1)->CopyFrom(d.GetMICData(0));
        d.GetMICData(1)->UpdateCurve();
      } else {
        g_CurMicChannel = channel;
      }
      d.GetMICData(0)->SetMicLink(sync);
      if (g_pSwitchChDlg) g_pSwitchChDlg->SendMessage(WM_SELECT_MIC_PAGE, channel, 0);
      break;
    case 5:
    case 6: {
      const bool main = page == 5;
      (main ? g_MainOutLink : g_AroundLink) = sync;
      if (sync) {
        for (int ch = 0; ch < 2; ++ch) {
          if (main) {
            d.GetMainOutData(ch + 2)->CopyFrom(d.GetMainOutData(ch));
            d.GetMainOutData(ch + 2)->UpdateCurve();
          } else {
            d.GetAroundData(ch + 2)->CopyFrom(d.GetAroundData(ch));
            d.GetAroundData(ch + 2)->UpdateCurve();
          }
        }
      } else {
        (main ? g_MainOutLeft : g_AroundLeft) = side == 1;
      }
      if (g_OutputGroup == 0 || g_OutputGroup == 1) OutputChannel(page) = g_OutputGroup + (side == 2 ? 2 : 0);
      g_CurRouteKind = page;
      RefreshOutputPage(page);
      if (main)
        Music(0)->SetMainOutLink(sync);
      else
        Music(0)->SetAroundLink(sync);
      if (!sync) ShowBypassPass(CurrentEQ(page).Bypass());
      break;
    }
    default:
      break;
  }
}

// ---- Output mode and group ---------------------------------------------------------------------

void COtherDlg::OnManual() {
  const int page = g_CurPage;
  if (!IsOutputPage(page) || !m_pAudioData) return;
  g_ManualMode = 1;
  Music(0)->SetManualMode(1);
  ShowStripButton(&m_btnManual, kOnColor, TRUE);
  ShowStripButton(&m_btnAuto, kAvailableColor, FALSE);
  if (IsSidedOutputPage(page))
    ShowSideOfChannel(page == 5 ? g_MainOutLink : g_AroundLink, OutputChannel(page) >= 2 ? 1 : 0);
  ShowGroup();
  ShowStripButton(&m_btnEqReset, kAvailableColor, FALSE);
  ShowStripButton(&m_btnEqBypass, kAvailableColor, CurrentEQ(page).Bypass() != 0);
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
  if (page == 5) {
    g_CurMainOutChannel = g_MainOutLink || g_MainOutLeft ? group : group + 2;
  } else if (page == 6) {
    g_CurAroundChannel = g_AroundLink || g_AroundLeft ? group : group + 2;
  } else {
    OutputChannel(page) = group;
    if (g_MainOutLink) g_CurMainOutChannel = group;
    if (g_AroundLink) g_CurAroundChannel = group;
  }
  Music(0)->SetOutputGroup(static_cast<short>(group));
  ApplyOutputMode(page, TRUE, m_pDrawCurve);
  RefreshOutputPage(page);
  ShowBypassPass(CurrentEQ(page).Bypass());
}

// ---- EQ reset and bypass -----------------------------------------------------------------------

BOOL COtherDlg::ConfirmReset() {
  COkCancelDlg::Ask(g_UIText[13][23], g_UIText[13][22]);
  return g_ConfirmEQReset == 1;
}

void COtherDlg::OnEqReset() {
  const int page = g_CurPage;
  if (!m_pAudioData || page == 10 || page == 11) return;
  if (const EQObject eq = CurrentEQ(page); eq && eq.Bypass() == 1) return;
  if (IsOutputPage(page) && !g_ManualMode) return;
  if (!ConfirmReset()) return;

  CAudioData& d = Doc();
  std::vector<int> resets;
  auto graph = [](int route, int ch) { zorbel::pages::PointGraph(route, route, ch, 0); };
  switch (page) {
    case 0:
      ResetBands(d.GetMusicData(g_CurMusicChannel), g_MusicEQFreq);
      if (g_pMusicDlg) g_pMusicDlg->SelectChannel(g_CurMusicChannel);
      graph(0, g_CurMusicChannel);
      resets = {g_CurMusicChannel};
      break;
    case 1:
      ResetBands(&d.m_DynamicEQData, g_DynamicEQFreq);
      g_CurRouteKind = 1;
      if (g_pDynamicEQDlg) g_pDynamicEQDlg->RefreshEQ();
      resets = {2};
      break;
    case 2:
    case 3:
      for (int ch = 0; ch < 2; ++ch) {
        if (!g_MicLink && ch != g_CurMicChannel) continue;
        ResetBands(d.GetMICData(ch), g_MicEQFreq);
        resets.push_back(3 + ch);
      }
      if (g_CurMicChannel == 0 && g_pMicADlg) g_pMicADlg->SelectChannel(0);
      if (g_CurMicChannel == 1 && g_pMicBDlg) g_pMicBDlg->SelectChannel(1);
      graph(2, g_CurMicChannel);
      break;
    case 4:
      if (g_CurEffectPage == 2)
        ResetBands(&d.m_ReverbData, g_ReverbEQFreq);
      else
        ResetBands(d.GetEchoData(g_CurEffectPage), g_EchoEQFreq);
      if (g_pEffectDlg) g_pEffectDlg->ShowCurrentPage();
      resets = {5 + g_CurEffectPage};
      break;
    case 5:
    case 6:
    case 7:
    case 8: {
      const int ch = OutputChannel(page);
      const int pair = page <= 6 ? (ch < 2 ? 0 : 2) : ch;
      for (int c = pair; c < pair + (page <= 6 ? 2 : 1); ++c) {
        if (page == 5) ResetBands(d.GetMainOutData(c), g_MainOutEQFreq);
        if (page == 6) ResetBands(d.GetAroundData(c), g_AroundEQFreq);
        if (page == 7) ResetBands(d.GetCenData(c), g_CenEQFreq);
        if (page == 8) ResetBands(d.GetSubData(c), g_SubEQFreq);
      }
      SelectOutputChannel(page);
      graph(page, ch);
      const int first[] = {8, 10, 12, 13};
      resets = {first[page - 5] + (page <= 6 && ch >= 2 ? 1 : 0)};
      break;
    }
    case 9:
      ResetBands(&d.m_RecordScoreData, g_RecordScoreEQFreq);
      if (g_pRecordScoreDlg) g_pRecordScoreDlg->RefreshEQ();
      graph(9, 0);
      resets = {14};
      break;
    case 12:
      if (!CurrentEQ(page)) return;  // no EQ below level 2, nor on the hidden system page
      if (g_CurHidePage == 0) {
        ResetBands(&d.m_HideMusicData, g_HideEQFreq);
        if (g_pHideDlg) g_pHideDlg->ShowCurrentPage();
        graph(12, 0);
      } else {
        ResetBands(d.GetHideMICData(g_CurHidePage - 1), g_HideEQFreq);
        if (g_pHideDlg) g_pHideDlg->ShowCurrentPage();
        graph(13, g_CurHidePage - 1);
      }
      resets = {15 + g_CurHidePage};
      break;
    default:
      return;
  }
  // Unlinked, the bands are reset here only: a queued reset would reach the next box, stale.
  if (!m_pCommand || !g_Connected) return;
  for (int n : resets)
    if (CSendData* packet = d.BuildEQResetPacket(n)) m_pCommand->AddCommand(packet);
}

void COtherDlg::OnEqBypass() {
  const int page = g_CurPage;
  if (!m_pAudioData) return;
  CAudioData& d = Doc();
  const EQObject eq = page == 0 ? Of(Music(0)) : CurrentEQ(page);
  if (!eq || page == 1) return;
  const short value = eq.Bypass() == 0 ? 1 : 0;
  ShowBypassBoth(value);
  switch (page) {
    case 0:
      Music(0)->SetEQBypass(value);
      Music(1)->SetEQBypass(value);
      g_CurRouteKind = 0;
      if (g_pMusicDlg) g_pMusicDlg->SelectChannel(g_CurMusicChannel);
      break;
    case 2:
    case 3:
      eq.SetBypass(value);
      if (g_MicLink) d.GetMICData(1 - g_CurMicChannel)->SetEQBypass(value);
      g_CurRouteKind = 2;
      if (page == 2 && g_pMicADlg) g_pMicADlg->SelectChannel(g_CurMicChannel);
      if (page == 3 && g_pMicBDlg) g_pMicBDlg->SelectChannel(g_CurMicChannel);
      break;
    case 4:
      eq.SetBypass(value);
      if (g_CurEffectPage == 2) {
        g_CurRouteKind = 4;
        if (g_pEffectDlg && g_pEffectDlg->m_pReverbDlg) g_pEffectDlg->m_pReverbDlg->RefreshEQ(0);
      } else {
        g_CurRouteKind = 3;
        if (g_pEffectDlg && g_pEffectDlg->m_pEchoDlg)
          g_pEffectDlg->m_pEchoDlg->SelectChannel(g_CurEffectPage);
      }
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      eq.SetBypass(value);
      g_CurRouteKind = page;
      SelectOutputChannel(page);
      break;
    case 9:
      eq.SetBypass(value);
      g_CurRouteKind = 9;
      if (g_pRecordScoreDlg) g_pRecordScoreDlg->RefreshEQ();
      break;
    case 12:
      eq.SetBypass(value);
      g_CurRouteKind = g_CurHidePage == 0 ? 12 : 13;
      if (g_pHideDlg) {
        if (g_CurHidePage == 0) g_pHideDlg->m_HideMusicDlg.RefreshFromData();
        if (g_CurHidePage == 1) g_pHideDlg->m_HideMicADlg.RefreshFromData();
        if (g_CurHidePage == 2) g_pHideDlg->m_HideMicBDlg.RefreshFromData();
      }
      break;
    default:
      break;
  }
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
