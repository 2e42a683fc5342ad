/*
 * Builds the two microphone pages, A and B, from one nine-row table and one layout design, and
 * keeps a linked pair of microphones in step. The row tables and layouts for both microphones are
 * built at static initialisation from each microphone's id set, and the constructor picks one by
 * `micB`. The microphone shown is read from the view state for the page, so it can differ from the
 * page's own microphone. While g_MicLink is 1, band, row and crossover edits on the shown
 * microphone are copied into the partner. `m_bFromGraph` is raised only around the graph follow-up
 * calls, so MirrorBand can tell graph edits from typed ones.
 */
#include "pages/input/micpage.h"

#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"

using namespace zorbel::pages;
using zorbel::resources::kMicAIds;
using zorbel::resources::kMicBIds;
using zorbel::resources::MicIds;

namespace {
// One row per parameter, from input level to limiter ratio; MakeRows and the layouts count on
// exactly this many entries in kRowKinds and in each id set's `rows`.
constexpr int kRowCount = 9;

// Rows in parameter order (input level .. limiter ratio): range, label, caption text.
struct RowKind {
  int maximum;
  ValueFormat format;
  int textGroup, textItem;
};
// Rows 0 to 4 take their captions from text group 7 and rows 5 to 8 from group 3; `maximum` is the
// top of each row's range, for example 19 for both attack rows.
constexpr RowKind kRowKinds[kRowCount] = {
    {40, ValueFormat::kMicInput, 7, 0},  {4, ValueFormat::kCount, 7, 1},
    {60, ValueFormat::kGateLevel, 7, 2}, {19, ValueFormat::kAttack, 7, 3},
    {7, ValueFormat::kRelease, 7, 4},    {34, ValueFormat::kMicLimitLevel, 3, 0},
    {19, ValueFormat::kAttack, 3, 1},    {7, ValueFormat::kRelease, 3, 2},
    {40, ValueFormat::kRatio, 3, 3},
};

// Row `r` edits parameter kInputLevel + r, so the nine mic parameters must be consecutive from
// kInputLevel on; for example row 5, the limiter level, edits kInputLevel + 5.
constexpr std::array<ParamRow, kRowCount> MakeRows(const MicIds& ids) {
  std::array<ParamRow, kRowCount> rows{};
  for (int r = 0; r < kRowCount; ++r) {
    const RowKind& k = kRowKinds[r];
    rows[r] = {ids.rows[r], CAudioMICData::kInputLevel + r, k.maximum, k.format, k.textGroup, k.textItem};
  }
  return rows;
}
// Both tables have static storage because each layout keeps only a pointer to the table's data.
constexpr std::array<ParamRow, kRowCount> kMicARows = MakeRows(kMicAIds);
constexpr std::array<ParamRow, kRowCount> kMicBRows = MakeRows(kMicBIds);

// Twenty band columns; the scroller fields are bitmap numbers passed on as they stand.
EQBandColumnsStyle MicBandStyle() {
  EQBandColumnsStyle s;
  s.bands = 20;
  s.scrollerChannel = 163;
  s.scrollerChannelActive = 164;
  return s;
}

// The same slider skin serves the band and row sliders; the null pointer and zero count give the
// page no polarity buttons.
InputPageLayout MicLayout(int page, const MicIds& ids, const std::array<ParamRow, kRowCount>& rows) {
  const SliderSkin skin{188, 187, 248, 247};
  return {page, 0,           ids.bands, MicBandStyle(), ids.crossover, skin,
          0,    rows.data(), kRowCount, skin,           nullptr,       0};
}
// Built before any page is constructed, because the constructor takes a reference to one of them.
const InputPageLayout kMicALayout = MicLayout(kPageMicA, kMicAIds, kMicARows);
const InputPageLayout kMicBLayout = MicLayout(kPageMicB, kMicBIds, kMicBRows);

const MicIds& Ids(BOOL micB) { return micB ? kMicBIds : kMicAIds; }
}  // namespace

// Mic A owns channel 0 and mic B owns channel 1; the dialog resource comes from the microphone's
// id set.
CMicPage::CMicPage(BOOL micB, CWnd* pParent)
    : CInputPage(Ids(micB).dialog, micB ? kMicBLayout : kMicALayout, pParent),
      m_bMicB(micB),
      m_nOwnChannel(micB ? 1 : 0) {}

// The base class binds the shared controls first; the two headings and two separators use the ids
// of this page's microphone.
void CMicPage::DoDataExchange(CDataExchange* pDX) {
  CInputPage::DoDataExchange(pDX);
  const MicIds& ids = Ids(m_bMicB);
  DDX_Control(pDX, static_cast<int>(ids.limiterHeading), m_LimiterHeading);
  DDX_Control(pDX, static_cast<int>(ids.limiterSeparator), m_LimiterSeparator);
  DDX_Control(pDX, static_cast<int>(ids.gateHeading), m_GateHeading);
  DDX_Control(pDX, static_cast<int>(ids.gateSeparator), m_GateSeparator);
}

// Returns null when there is no document or `ch` is outside 0..1, so callers test for null before
// they copy.
CAudioMICData* CMicPage::Mic(int ch) const {
  return m_pAudioData && ch >= 0 && ch < 2 ? m_pAudioData->GetMICData(ch) : nullptr;
}

// This is the view state's channel for the page, which SelectChannel can point at the partner.
int CMicPage::ShownMic() const { return PageChannel(GetLayout().page); }

// The other microphone of the pair: with mic 0 shown this is mic 1, and the other way round.
CAudioMICData* CMicPage::Partner() const { return Mic(1 - ShownMic()); }

CAudioEQModule* CMicPage::Module() { return RouteModule(ShownMic()); }

// Mic A's slope lists always edit mic A; mic B's the microphone shown.
CAudioEQModule* CMicPage::CrossoverModule() { return m_bMicB ? Module() : Mic(0); }

// Separators get the hidden-static background, and headings get the caption colour.
void CMicPage::SetupPage() {
  m_LimiterHeading.SetTextColor(kCaptionText);
  m_GateHeading.SetTextColor(kCaptionText);
  m_LimiterSeparator.SetBkColor(kHiddenStaticBk);
  m_GateSeparator.SetBkColor(kHiddenStaticBk);
}

// Both headings come from text group 7: items 5 and 6 on mic A, items 7 and 8 on mic B.
void CMicPage::SetLanguageTexts() {
  CInputPage::SetLanguageTexts();
  SetTableText(m_LimiterHeading, 7, m_bMicB ? 7 : 5);
  SetTableText(m_GateHeading, 7, m_bMicB ? 8 : 6);
}

// ---- Showing

void CMicPage::RefreshFromData() {
  // Puts the view state back to the page's own microphone before the graph and controls read it,
  // so a refresh never keeps showing the partner left from an earlier SelectChannel.
  ShowPageChannel(GetLayout().page, m_nOwnChannel);
  PointGraph();
  ShowColumns();
  ShowCrossover();
  ShowRows();
}

// A reset leaves the partner shown if the partner was on screen, and only re-points the graph and
// columns when the page's own microphone is shown.
void CMicPage::AfterEQReset() {
  if (ShownMic() == m_nOwnChannel) SelectChannel(m_nOwnChannel);
}

void CMicPage::AfterEQBypass() { SelectChannel(ShownMic()); }

// Side 0 is Sync, side 2 shows mic B, and any other side shows mic A. Sync copies mic A into mic
// B, recomputes mic B's curve and returns mic A's page. Side 2 sets the view channel 1 on mic B's
// page and returns that page. The link state is stored on mic 0's data in every case, and no
// bypass value is returned.
SidePressed CMicPage::PressSide(CAudioData& doc, int side) {
  const bool sync = side == 0;
  const int channel = side == 2 ? 1 : 0;
  g_MicLink = sync;
  if (sync) {
    doc.GetMICData(1)->CopyFrom(doc.GetMICData(0));
    doc.GetMICData(1)->UpdateCurve();
  } else {
    ShowPageChannel(channel == 1 ? kPageMicB : kPageMicA, channel);
  }
  doc.GetMICData(0)->SetMicLink(sync);
  return {std::nullopt, channel == 1 ? kPageMicB : kPageMicA};
}

// Channels outside 0..1 are ignored; the band columns stay scrolled at their current first band.
void CMicPage::SelectChannel(int channel) {
  if (channel < 0 || channel > 1) return;
  ShowPageChannel(GetLayout().page, channel);
  PointGraph();
  if (Module()) m_Bands.ShowBandColumns(m_Bands.m_nFirstBand);
}

// ---- Link copies: mic A's copies are withdrawn from sending; mic B withdraws its own value and
// lets the copy into mic A go out.

void CMicPage::MirrorBand(int band, BandEdit edit) {
  // From the microphone shown to its partner, whichever page does the editing.
  CAudioMICData* from = Mic(ShownMic());
  CAudioMICData* to = Partner();
  // Copies are made only while the pair is linked and both microphones exist.
  if (g_MicLink != 1 || !from || !to) return;
  CFilter& own = *from->GetFilter(band);
  // A typed edit on mic B lowers its own changed flag for the edited property before the copy. A Q
  // edit lowers the slope flag as well. Graph edits skip this step.
  if (m_bMicB && !m_bFromGraph) {
    switch (edit) {
      case BandEdit::kGain:
        own.SetGainChanged(FALSE);
        break;
      case BandEdit::kFreq:
        own.SetFreqChanged(FALSE);
        break;
      case BandEdit::kQ:
        own.SetQChanged(FALSE);
        own.SetSlopeChanged(FALSE);
        break;
      case BandEdit::kType:
        own.SetTypeChanged(FALSE);
        break;
    }
  }
  // The last argument tells CopyBandEdit which page makes the copy, so the flags on the copy
  // differ between mic A and mic B.
  CopyBandEdit(own, *to->GetFilter(band), edit, m_bMicB);
}

void CMicPage::OnRowEdited(int row) {
  CAudioMICData* from = Mic(ShownMic());
  CAudioMICData* to = Partner();
  if (g_MicLink != 1 || !from || !to) return;
  // The row's parameter number, taken from the layout's row table.
  const int param = GetLayout().rows[row].param;
  // Mic B lowers its own flag before copying. Mic A lowers the copy's flag after SetParam, so the
  // flag stays down whatever SetParam left it at.
  if (m_bMicB) from->SetParamChanged(param, FALSE);
  to->SetParam(param, from->GetParam(param));
  if (!m_bMicB) to->SetParamChanged(param, FALSE);
}

void CMicPage::OnCrossoverEdited(BOOL highPass, BOOL type) {
  CAudioMICData* from = Mic(ShownMic());
  CAudioMICData* to = Partner();
  if (g_MicLink != 1 || !from || !to) return;
  // The edited filter is the high-pass or the low-pass filter of the shown microphone, matched by
  // the same filter on the partner.
  CFilter& own = *(highPass ? from->GetHighPassFilter() : from->GetLowPassFilter());
  // Mic B's slope list leaves both microphones' flags raised.
  if (m_bMicB && !type) own.SetCrossoverFreqChanged(FALSE);
  CopyCrossoverEdit(own, *(highPass ? to->GetHighPassFilter() : to->GetLowPassFilter()), highPass, type,
                    m_bMicB);
}

// ---- Graph follow-up (crossover drags are not copied)

void CMicPage::UpdateFilterFromCurve(int filter) {
  // The flag is raised only for the length of the base call, so any MirrorBand the base call makes
  // sees it; later typed edits see it lowered.
  m_bFromGraph = TRUE;
  CInputPage::UpdateFilterFromCurve(filter);
  m_bFromGraph = FALSE;
}

void CMicPage::UpdateFilterQFromCurve(int filter) {
  m_bFromGraph = TRUE;
  CInputPage::UpdateFilterQFromCurve(filter);
  m_bFromGraph = FALSE;
}
