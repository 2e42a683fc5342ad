/*
 * Drives the strip of skinned buttons under the page: spectrum and capture, the Sync/Left/Right
 * sides, Manual and Auto output mode, the Singing and Dancing groups, and EQ reset and bypass.
 * UpdateButtons reads the current page's view-table row to choose which buttons show. It refreshes
 * the link, mode and group globals from channel 0's data and paints each button's state. The
 * handlers change the audio data, pass side presses to the page window, and queue EQ reset packets
 * only while connected. Every button is painted through ShowStripButton, which picks its faces
 * from the caption colour.
 */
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
#include "pages/pagedlg.h"
#include "pages/pagegraph.h"
#include "pages/pagepointers.h"
#include "platform/gfx/dc.h"

namespace {

// Face resource numbers ShowStripButton chooses between: plain, checked, the Auto button's checked
// face, the dim face, and the frozen checked face.
constexpr UINT kFace = 212, kFaceChecked = 211, kAutoFaceChecked = 272;
constexpr UINT kDimFace = 292, kFrozenFaceChecked = 293;
// Values ResetBands writes into each band's type, gain, Q and slope indices.
constexpr short kBandPeak = 1, kGainZero = 120, kQDefault = 16, kSlopeDefault = 16;
// Text table group of the strip's captions, and its items.
constexpr int kTextGroup = 4;

// Precondition: the link app and its audio data exist. Callers test m_pAudioData before they reach
// Doc or Music.
CAudioData& Doc() { return *GetLinkApp()->m_pAudioData; }
CAudioMusicData* Music(int ch) { return Doc().GetMusicData(ch); }

// The EQ the strip's bypass and reset act on for the page shown (the current channel).
struct PageEQ {
  // Null when the page shows no EQ. ShownRoute then fills channel with the channel the route is
  // shown for.
  const ViewRoute* route = nullptr;
  int channel = 0;

  explicit operator bool() const { return route != nullptr; }
  // A page without an EQ counts as not bypassed, so the bypass button shows off.
  bool Bypassed() const { return route && route->IsBypassed(Doc(), channel); }
};

PageEQ CurrentEQ(int page) {
  PageEQ eq;
  eq.route = ShownRoute(page, &eq.channel);
  return eq;
}

// An unknown page yields a default row, so callers read fields without a null test. The static row
// lives for the whole program.
const ViewPageRow& Row(int page) {
  static const ViewPageRow kNoPage = {};
  const ViewPageRow* row = PageRow(page);
  return row ? *row : kNoPage;
}

bool IsOutputPage(int page) { return Row(page).IsOutput(); }
// Main output and surround: the pages with a left and a right side.
bool IsSidedOutputPage(int page) { return Row(page).IsSidedOutput(); }

// The output page's window; null on the other pages.
CPageDlg* OutputPage(int page) { return IsOutputPage(page) ? PageWindow(page) : nullptr; }

int OutputChannel(int page) { return PageChannel(page); }

// Only an output page that has a window is redrawn from the data. Other pages are left as they
// are.
void RefreshOutputPage(int page) {
  if (CPageDlg* w = OutputPage(page)) w->ShowFromData();
}

// Route, graph editing and the page's input for the output page in the mode shown.
void ApplyOutputMode(int page, BOOL editable, CDrawCurve* graph) {
  SetViewPage(page);
  if (graph) graph->m_bOutputEditable = editable;
  // The page's own controls take input only when editable is TRUE, which is manual mode. In Auto
  // they are greyed along with the graph.
  if (CDialog* w = OutputPage(page); w && w->GetSafeHwnd()) w->EnableWindow(editable);
}

// Every band of an EQ back to its default, without raising a band flag: the box resets its own
// copy from the reset packet.
void ResetBands(CModuleCurve& bands, const double* defaults, int defaultCount) {
  // The loop stops at the shorter of the band list and the default table. Bands past the table
  // keep their settings.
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
  // The curve is rebuilt once, after every band has its new values.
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
  // Without a link app both pointers stay null, and every handler that needs the data returns
  // early.
  m_pAudioData = app ? app->m_pAudioData : nullptr;
  m_pCommand = app ? app->m_pCommand : nullptr;
  // The graph pointer is taken once here, so the graph must exist before this dialog is made.
  m_pDrawCurve = g_pDrawCurve;
  CXPButton* all[] = {&m_btnSpectrum, &m_btnCapture, &m_btnSync,    &m_btnLeft,
                      &m_btnRight,    &m_btnManual,  &m_btnAuto,    &m_btnSinging,
                      &m_btnDancing,  &m_btnEqReset, &m_btnEqBypass};
  // Every button starts unchecked in the available colour. UpdateButtons later hides what the
  // current page does not use.
  for (CXPButton* b : all) ShowStripButton(b, kAvailableColor, FALSE);
  SetTexts();
  return TRUE;
}

void COtherDlg::SetTexts() {
  // Items of text group 4: 0 to 6 are the fixed captions, 15 and 16 are the EQ buttons, and the
  // side captions come from the page row.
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
  // Sync is recaptioned only together with Left and Right, on pages whose row gives a side
  // caption.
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
  // Sides show on pages that always have them, or on linkable pages while left and right are
  // linked. For example, a kLinkable row with g_LRIndependent set hides all three.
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

  // Without audio data only visibility is set. The button states keep their last look.
  if (!m_pAudioData) return;
  // These globals mirror channel 0's music data and mic channel 0's link, and the handlers read
  // them rather than the data.
  CAudioMusicData* music0 = Music(0);
  g_MusicLink = music0->GetMusicLink();
  g_MainOutLink = music0->GetMainOutLink();
  g_AroundLink = music0->GetAroundLink();
  g_ManualMode = music0->GetManualMode();
  g_OutputGroup = music0->GetOutputGroup();
  g_MicLink = Doc().GetMICData(0)->GetMicLink();

  const PageEQ eq = CurrentEQ(page);
  // On kWhileShown rows, reset and bypass appear only while the page actually shows an EQ route.
  if (row.eq == StripEQ::kWhileShown) {
    m_btnEqReset.ShowWindow(eq ? SW_SHOW : SW_HIDE);
    m_btnEqBypass.ShowWindow(eq ? SW_SHOW : SW_HIDE);
  }
  // Reset-only rows repaint the reset button and keep its current check.
  if (row.eq == StripEQ::kReset) ShowStripButton(&m_btnEqReset, kAvailableColor, m_btnEqReset.GetCheck());
  if (row.eq == StripEQ::kNone || (row.eq == StripEQ::kWhileShown && !eq)) return;
  // An output page in Auto dims the strip, locks the page and graph, and stops here. The sides,
  // group and bypass are not shown from the data.
  if (row.IsOutput() && !g_ManualMode) {
    ShowAutoMode();
    ApplyOutputMode(page, FALSE, m_pDrawCurve);
    return;
  }
  if (row.sides == StripSides::kAlways || (row.sides == StripSides::kLinkable && !row.IsOutput()))
    ShowSideOfChannel(*row.link, eq.channel);
  if (row.IsOutput()) {
    // Example: output channel 3, not linked, passes 1 to ShowSideOfChannel, which gives side 2 and
    // lights Right. Channels 0 and 1 light Left.
    if (row.IsSidedOutput()) ShowSideOfChannel(*row.link, OutputChannel(page) >= 2 ? 1 : 0);
    ShowStripButton(&m_btnManual, kOnColor, TRUE);
    ShowStripButton(&m_btnAuto, kAvailableColor, FALSE);
    ShowGroup();
  }
  // Reset-only rows skip this, because ShowBypassBoth would recolour the reset button painted
  // above.
  if (row.eq != StripEQ::kReset) ShowBypassBoth(eq.Bypassed());
}

// Exactly one side button is lit: 0 is Sync, 1 is Left, 2 is Right.
void COtherDlg::ShowSide(int side) {
  ShowStripButton(&m_btnSync, side == 0 ? kOnColor : kAvailableColor, side == 0);
  ShowStripButton(&m_btnLeft, side == 1 ? kOnColor : kAvailableColor, side == 1);
  ShowStripButton(&m_btnRight, side == 2 ? kOnColor : kAvailableColor, side == 2);
}

// A nonzero link lights Sync. Otherwise channel 0 lights Left and any other channel lights Right.
void COtherDlg::ShowSideOfChannel(int link, int channel) { ShowSide(link ? 0 : (channel == 0 ? 1 : 2)); }

void COtherDlg::ShowGroup() {
  // A group value other than 0 or 1 leaves both group buttons unchanged.
  if (g_OutputGroup != 0 && g_OutputGroup != 1) return;
  ShowStripButton(&m_btnSinging, g_OutputGroup == 0 ? kOnColor : kAvailableColor, g_OutputGroup == 0);
  ShowStripButton(&m_btnDancing, g_OutputGroup == 1 ? kOnColor : kAvailableColor, g_OutputGroup == 1);
}

// While bypassed, reset is dimmed through its colour, matching OnEqReset's refusal to reset a
// bypassed EQ.
void COtherDlg::ShowBypassBoth(bool bypassed) {
  ShowBypassPass(bypassed);
  ShowStripButton(&m_btnEqReset, bypassed ? kResetBypassedColor : kAvailableColor, FALSE);
}

void COtherDlg::ShowBypassPass(bool bypassed) {
  ShowStripButton(&m_btnEqBypass, bypassed ? kOnColor : kAvailableColor, bypassed);
}

// Auto is lit with its own checked face. The side buttons are dimmed only on pages that have left
// and right sides.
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
  // The recorder is opened on every press, including the press that turns the spectrum off. A
  // failed open reports an error and leaves spectrum, recording and capture all off.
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
  // A second press from Running or Frozen stops and closes the recorder, clears the bars and hides
  // Capture. This returns the state to Off.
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
  // From Off, recording starts and Capture appears. Capture then toggles between Running and
  // Frozen until Spectrum is pressed again.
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
  // Capture works only while g_Recording is set. It stays set while frozen, so a second Capture
  // can restart.
  if (!g_Recording || !rec) return;
  // Freezing stops and closes the recorder but keeps the spectrum shown, so the last bars remain
  // on the graph.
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
  // Side presses on an output page are ignored in Auto mode.
  if (IsOutputPage(page) && !g_ManualMode) return;
  ShowSide(side);
  CPageDlg* window = PageWindow(page);
  if (!m_pAudioData || window == nullptr) return;
  // The page decides what a side press means. It returns the page the bar should switch to
  // (negative for none) and, optionally, a bypass state to show.
  const SidePressed pressed = window->PressSide(Doc(), side);
  // The bar is switched only if it exists as a CSwitchChDlg and the page asked for a switch.
  if (auto* bar = dynamic_cast<CSwitchChDlg*>(g_pSwitchChDlg); bar && pressed.showPage >= 0)
    bar->SelectPage(pressed.showPage);
  if (pressed.bypassed) ShowBypassPass(*pressed.bypassed);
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
  // The bypass button keeps the available colour but its check follows the EQ's current bypass.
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
  // Groups can be changed only in manual mode. In Auto the press does nothing at all.
  if (g_ManualMode != 1) return;
  ShowStripButton(&m_btnSinging, group == 0 ? kOnColor : kAvailableColor, group == 0);
  ShowStripButton(&m_btnDancing, group == 1 ? kOnColor : kAvailableColor, group == 1);
  const int page = g_CurPage;
  // The group buttons are already repainted, but on a non-output page the data is left unchanged.
  if (!IsOutputPage(page) || !m_pAudioData) return;
  // Every output page, not just the one shown: the others would edit the old group's EQ and
  // levels beside the new group's delays and limiter.
  ShowOutputGroup(group);
  Music(0)->SetOutputGroup(static_cast<short>(group));
  ApplyOutputMode(page, TRUE, m_pDrawCurve);
  RefreshOutputPage(page);
  ShowBypassPass(CurrentEQ(page).Bypassed());
}

// ---- EQ reset and bypass -----------------------------------------------------------------------

BOOL COtherDlg::ConfirmReset() {
  // Ask leaves g_ConfirmEQReset at 1 only when OK was clicked. Enter, Escape, Cancel or closing
  // the box all leave it at 0.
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
  // The cheap refusals come before the question, so the user is asked only when a reset could
  // proceed.
  if (!ConfirmReset()) return;
  // No EQ below level 2, nor on the hidden system page.
  if (!eq) return;

  CAudioData& d = Doc();
  const ViewRoute& route = *eq.route;
  int defaultCount = 0;
  const double* defaults = GetDefaultEQFreqTable(route.kind, &defaultCount);
  std::vector<int> resets;
  for (int c = 0; c < route.channels; ++c) {
    // Covers picks the route's channels that the current channel includes. Channels it leaves out,
    // or that have no module, are skipped.
    CAudioModule* module = route.Covers(eq.channel, c) ? route.Module(d, c) : nullptr;
    if (!module) continue;
    ResetBands(module->GetBandSet(route.set), defaults, defaultCount);
    const int n = route.EQNumber(c);
    // Only adjacent repeats are merged. For example, EQ numbers 5, 5, 6 give resets {5, 6}, so
    // channels sharing an EQ send one packet.
    if (resets.empty() || resets.back() != n) resets.push_back(n);
  }
  if (CPageDlg* window = PageWindow(page)) {
    window->AfterEQReset();
    // Pages that ask for it get their graph pointed at band 0 after the reset.
    if (window->PointsGraphAfterReset()) zorbel::pages::PointGraph(0);
  }
  // Unlinked, the bands are reset here only: a queued reset would reach the next box, stale.
  if (!m_pCommand || !g_Connected) return;
  // One reset packet is queued per EQ number. A number for which no packet can be built is
  // skipped.
  for (int n : resets)
    if (CSendData* packet = d.BuildEQResetPacket(n)) m_pCommand->AddCommand(packet);
}

void COtherDlg::OnEqBypass() {
  const int page = g_CurPage;
  const ViewPageRow& row = Row(page);
  if (!m_pAudioData || (row.eq != StripEQ::kResetBypass && row.eq != StripEQ::kWhileShown)) return;
  const PageEQ eq = CurrentEQ(page);
  if (!eq) return;
  // The opposite of what the button shows: the user presses what they see, not the word behind it.
  const short value = m_btnEqBypass.GetCheck() ? 0 : 1;
  // The buttons are repainted first, then the data is written. ShowEditedRoute then redraws the
  // edited route before the page's own hook runs.
  ShowBypassBoth(value != 0);
  eq.route->SetBypass(Doc(), eq.channel, value);
  ShowEditedRoute(page);
  if (CPageDlg* window = PageWindow(page)) window->AfterEQBypass();
}

void COtherDlg::ShowEQButtonsFor(const ViewRoute* route, int channel) {
  // Calls made before the window exists do nothing.
  if (!GetSafeHwnd()) return;
  // The bypass state is painted only when there is a route and data. Visibility always follows
  // whether there is a route.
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
  // The face follows the colour. Both dim colours use the dim face in every state, frozen uses the
  // frozen checked face, and Auto alone has its own checked face.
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
  // This overload also sets visibility, which the three-argument form leaves alone.
  button->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void COtherDlg::OnPaint() { PaintBackground(*this, kBackColor); }

// Erasing is skipped because OnPaint fills the whole client area.
BOOL COtherDlg::OnEraseBkgnd(CDC*) { return TRUE; }
