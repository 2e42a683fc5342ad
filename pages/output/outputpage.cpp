/*
 * Implements the output page that the four output pages share. A descriptor picks the resource
 * ids, the view-table page and the text entries. Every channel lookup goes through that page's
 * view route, so the shown channel, its module and its partner all follow the view state.
 * OnInitDialog binds and styles the controls. RefreshFromData or SelectChannel then read the shown
 * module into them. The slider, button and drop-list handlers write edits back into the module
 * and, when the side pair is linked, mirror them to the partner channel, while PressSide switches
 * the sided pages between linked and per-side editing.
 */
#include "pages/output/outputpage.h"

#include <algorithm>

#include "controls/bitmapslider.h"
#include "controls/comboxbtn.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagedocument.h"
#include "pages/pagegraph.h"
#include "pages/pageslider.h"
#include "pages/slopelist.h"

using namespace zorbel::pages;

namespace {

// There are five source rows, each with a level slider and a polarity button.
constexpr int kSources = 5;
constexpr int kLimiterRows = 4;
constexpr int kMaxLevel = 200;
constexpr int kMaxDelay = 500;
// These are the slider maxima for the four limiter rows, in the same order as kLimiterFormat:
// level, attack, release, ratio.
constexpr int kLimiterMax[kLimiterRows] = {34, 19, 7, 40};
constexpr ValueFormat kLimiterFormat[kLimiterRows] = {ValueFormat::kLimitLevel, ValueFormat::kAttack,
                                                      ValueFormat::kRelease, ValueFormat::kRatio};
// Each source steps two parameter numbers, so source 2's level is kMusicLevel + 4 and its polarity
// is kMusicPolarity + 4. The limiter rows are consecutive from kLimiterThreshold.
int LevelParam(int source) { return CAudioOutputModule::kMusicLevel + 2 * source; }
int PolarityParam(int source) { return CAudioOutputModule::kMusicPolarity + 2 * source; }
int LimiterParam(int row) { return CAudioOutputModule::kLimiterThreshold + row; }

}  // namespace

// The fields are, in order: ids, view page, pair, music level format, mute texts, delay texts,
// limiter title text and crossover title text, all text entries being in group 9.
const OutputPageDesc g_MainOutPageDesc = {
    &zorbel::resources::kMainOutIds, kPageMainOut, TRUE, ValueFormat::kLevel, {5, 6}, {7, 8}, 13, 14,
};

const OutputPageDesc g_AroundPageDesc = {
    &zorbel::resources::kAroundIds, kPageAround, TRUE, ValueFormat::kLevel, {5, 6}, {7, 8}, 15, 16,
};

// On a single page, -1 for the right-hand mute and delay texts makes SetLanguageTexts leave those
// controls untitled.
const OutputPageDesc g_CenPageDesc = {
    &zorbel::resources::kCenIds, kPageCen, FALSE, ValueFormat::kLevel, {9, -1}, {11, -1}, 17, 18,
};

// Only the subwoofer shows the music level (source 0) in the double-level format.
const OutputPageDesc g_SubPageDesc = {
    &zorbel::resources::kSubIds, kPageSub, FALSE, ValueFormat::kDoubleLevel, {10, -1}, {12, -1}, 19, 20,
};

// Both slider notifications, while dragging and on release, reach the same handler, so the model
// follows the thumb live.
BEGIN_MESSAGE_MAP(COutputPage, CPageDlg)
ON_MESSAGE(WM_SLIDER_MOVING, OnSliderMessage)
ON_MESSAGE(WM_SLIDER_MOVED, OnSliderMessage)
ON_MESSAGE(WM_DROPLIST_SELCHANGE, OnDropListSelChange)
END_MESSAGE_MAP()

COutputPage::COutputPage(const OutputPageDesc& desc, CWnd* pParent)
    : CPageDlg(desc.ids->dialog, pParent),
      m_desc(desc),
      m_ids(*desc.ids),
      m_Bands(desc.ids->bands, EQBandColumnsStyle{}, this) {
  zorbel::resources::RegisterOutputPages();
}

COutputPage::~COutputPage() = default;

// ---- Channels

const ViewRoute* COutputPage::Route() const { return PageRoute(m_desc.page, 0, nullptr); }

// This is zero when the page has no route, which makes Channel return null for every index and
// makes RefreshFromData and SelectChannel return early.
int COutputPage::Channels() const {
  const ViewRoute* route = Route();
  return route ? route->channels : 0;
}

// Returns null without a document, for an index outside the route, or when the route's module for
// that channel is not an output module.
CAudioOutputModule* COutputPage::Channel(int ch) const {
  if (!m_pAudioData || ch < 0 || ch >= Channels()) return nullptr;
  return dynamic_cast<CAudioOutputModule*>(Route()->Module(*m_pAudioData, ch));
}

int COutputPage::GetChannel() const { return PageChannel(m_desc.page); }

// Returns null whenever the view state's channel is out of range, which is why the handlers test
// Data() before writing.
CAudioOutputModule* COutputPage::Data() const { return Channel(GetChannel()); }

int COutputPage::Group() const { return ValidOutputGroup(g_OutputGroup); }

// On a paired page the limiter lives on the group's left channel, so group 1 uses channel 1
// whichever side is shown.
int COutputPage::LimiterChannel() const { return m_desc.pair ? Group() : GetChannel(); }

// Side 0 maps to the group's channel and side 1 to the channel two above it, so group 1 gives
// channels 1 and 3. A single page maps both sides to the shown channel.
int COutputPage::SideChannel(int side) const { return m_desc.pair ? Group() + 2 * side : GetChannel(); }

// The page is linked when the row's link value is 1; a row without a link is never linked.
BOOL COutputPage::Linked() const {
  const int* link = PageRow(m_desc.page)->link;
  return link && *link == 1;
}

// Copies one parameter across the pair, 0 to 2 and 1 to 3 and back, since Partner flips bit 1.
void COutputPage::MirrorParam(int source, int param) {
  if (!Linked()) return;
  CAudioOutputModule* from = Channel(source);
  CAudioOutputModule* to = Channel(Partner(source));
  if (!from || !to) return;
  to->SetParam(param, from->GetParam(param));
  // A copy into a right-hand channel stays unsent: the box links the pair itself.
  if (Partner(source) >= 2) to->SetParamChanged(param, FALSE);
}

// The last argument is true only when the partner is channel 0 or 1, the same split MirrorParam
// uses for its unsent flag.
void COutputPage::MirrorBand(int band, BandEdit edit) {
  if (!Linked()) return;
  CAudioOutputModule* to = Channel(Partner(GetChannel()));
  if (!to || !Data()) return;
  CopyBandEdit(*Data()->GetFilter(band), *to->GetFilter(band), edit, Partner(GetChannel()) < 2);
}

// `type` is TRUE when the crossover type changed and FALSE when its frequency did.
void COutputPage::MirrorCrossover(BOOL highPass, BOOL type) {
  if (!Linked()) return;
  CAudioOutputModule* to = Channel(Partner(GetChannel()));
  if (!to || !Data()) return;
  const CFilter* src = highPass ? Data()->GetHighPassFilter() : Data()->GetLowPassFilter();
  CFilter* dst = highPass ? to->GetHighPassFilter() : to->GetLowPassFilter();
  CopyCrossoverEdit(*src, *dst, highPass, type, Partner(GetChannel()) < 2);
}

// The band columns get their filters from the shown channel, and null when no channel is shown.
CFilter* COutputPage::GetBandFilter(int band) { return Data() ? Data()->GetFilter(band) : nullptr; }

void COutputPage::PointGraph() { zorbel::pages::PointGraph(m_Bands.m_nSelBand); }

// ---- Set-up

void COutputPage::DoDataExchange(CDataExchange* pDX) {
  CPageDlg::DoDataExchange(pDX);
  // Controls are bound by resource id. A slider row whose caption id is zero is skipped entirely,
  // so its label and slider stay unbound.
  m_Bands.DoDataExchange(pDX);
  auto bindRow = [&](SliderRow& row, const SliderRowIds& ids) {
    if (!ids.caption) return;
    DDX_Control(pDX, static_cast<int>(ids.caption), row.caption);
    DDX_Control(pDX, static_cast<int>(ids.Label()), row.label);
    DDX_Control(pDX, static_cast<int>(ids.Slider()), row.slider);
  };
  for (int i = 0; i < kSources; ++i) {
    bindRow(m_Source[i], m_ids.source[i]);
    DDX_Control(pDX, static_cast<int>(m_ids.polarity[i]), m_Polarity[i]);
  }
  // Mutes and hidden statics are optional per page. A zero id leaves the control unbound, and
  // later code checks the same id, or GetSafeHwnd, before touching it.
  for (int side = 0; side < 2; ++side) {
    if (m_ids.mute[side]) DDX_Control(pDX, static_cast<int>(m_ids.mute[side]), m_Mute[side]);
    bindRow(m_Delay[side], m_ids.delay[side]);
    if (m_ids.hiddenStatic[side])
      DDX_Control(pDX, static_cast<int>(m_ids.hiddenStatic[side]), m_Hidden[side]);
  }
  DDX_Control(pDX, static_cast<int>(m_ids.limiterTitle), m_LimiterTitle);
  for (int r = 0; r < kLimiterRows; ++r) bindRow(m_Limiter[r], m_ids.limiter[r]);
  DDX_Control(pDX, static_cast<int>(m_ids.crossoverTitle), m_CrossoverTitle);
  DDX_Control(pDX, static_cast<int>(m_ids.hpTypeCaption), m_HPTypeCaption);
  DDX_Control(pDX, static_cast<int>(m_ids.lpTypeCaption), m_LPTypeCaption);
  bindRow(m_HPFreq, m_ids.hpFreq);
  bindRow(m_LPFreq, m_ids.lpFreq);
  DDX_Control(pDX, static_cast<int>(m_ids.hpCombo), m_HPType);
  DDX_Control(pDX, static_cast<int>(m_ids.lpCombo), m_LPType);
}

// Passes the caller's two channel values, together with 252 and 251 (the same for every row), to
// SetupPageSlider, giving a range of 0 to maximum.
void COutputPage::SetupSlider(SliderRow& row, UINT channel, UINT channelActive, int maximum) {
  row.caption.SetTextColor(kCaptionText);
  row.label.SetTextColor(kValueText);
  SetupPageSlider(row.slider, {channel, channelActive, 252, 251}, maximum, 0);
}

BOOL COutputPage::OnInitDialog() {
  CPageDlg::OnInitDialog();
  // The document must be set before anything reads a module, because Channel returns null while
  // m_pAudioData is null.
  m_pAudioData = GetPagesDocument();

  m_Bands.Setup();

  for (int i = 0; i < kSources; ++i) SetupSlider(m_Source[i], 182, 181, kMaxLevel);
  // Every polarity button starts checked; ShowPolarity later changes only its text.
  for (CXPButton& b : m_Polarity) {
    b.SetBitmaps(159, 159, 159, 159, 159, 159);
    b.SetTextColor(kButtonText);
    b.SetCheck(1);
  }
  for (int side = 0; side < 2; ++side) {
    // A page without this mute id skips the button, matching DoDataExchange.
    if (!m_ids.mute[side]) continue;
    m_Mute[side].SetBitmaps(192, 192, 192, 228, 228, 228);
    m_Mute[side].SetTextColor(kButtonText);
    m_Mute[side].SetCheck(1);
  }
  // Only hidden statics that were bound, and so have a window, get the background colour.
  for (CStaticTrans& s : m_Hidden)
    if (s.GetSafeHwnd()) s.SetBkColor(kHiddenStaticBk);

  m_LimiterTitle.SetTextColor(kCaptionText);
  for (int r = 0; r < kLimiterRows; ++r) SetupSlider(m_Limiter[r], 184, 183, kLimiterMax[r]);
  for (int side = 0; side < 2; ++side)
    if (m_ids.delay[side].caption) SetupSlider(m_Delay[side], 184, 183, kMaxDelay);

  m_CrossoverTitle.SetTextColor(kCaptionText);
  m_HPTypeCaption.SetTextColor(kCaptionText);
  m_LPTypeCaption.SetTextColor(kCaptionText);
  // The slope lists report a selection through WM_DROPLIST_SELCHANGE carrying hpNotify or
  // lpNotify, which is how OnDropListSelChange tells them apart.
  SetupSlopeList(m_HPType, this, m_ids.hpNotify);
  SetupSlopeList(m_LPType, this, m_ids.lpNotify);
  SetupSlider(m_HPFreq, 184, 183, kMaxFreqIndex);
  SetupSlider(m_LPFreq, 184, 183, kMaxFreqIndex);

  // Texts are set last, after every control is bound and styled.
  SetLanguageTexts();
  return TRUE;
}

// Group 2 holds the crossover texts, group 3 the limiter rows, and group 9 the source captions and
// the descriptor's entries. A negative descriptor entry leaves that control's text as it is.
void COutputPage::SetLanguageTexts() {
  m_Bands.SetLanguageTexts();
  m_HPTypeCaption.SetWindowText(g_UIText[2][0]);
  m_HPFreq.caption.SetWindowText(g_UIText[2][1]);
  m_LPTypeCaption.SetWindowText(g_UIText[2][2]);
  m_LPFreq.caption.SetWindowText(g_UIText[2][3]);
  for (int r = 0; r < kLimiterRows; ++r) m_Limiter[r].caption.SetWindowText(g_UIText[3][r]);
  for (int i = 0; i < kSources; ++i) m_Source[i].caption.SetWindowText(g_UIText[9][i]);
  for (int side = 0; side < 2; ++side) {
    if (m_desc.textMute[side] >= 0) m_Mute[side].SetWindowText(g_UIText[9][m_desc.textMute[side]]);
    if (m_desc.textDelay[side] >= 0) m_Delay[side].caption.SetWindowText(g_UIText[9][m_desc.textDelay[side]]);
  }
  m_LimiterTitle.SetWindowText(g_UIText[9][m_desc.textLimiterTitle]);
  m_CrossoverTitle.SetWindowText(g_UIText[9][m_desc.textCrossoverTitle]);
}

// ---- Showing

void COutputPage::ShowLabel(SliderRow& row, ValueFormat format, int value) {
  // The colour is reset on every call, so the label always ends up in the value colour.
  row.label.SetTextColor(kValueText);
  row.label.SetWindowText(FormatValue(format, value));
}

// Moves the thumb and label without writing the model; only the edit handlers write.
void COutputPage::ShowSliderValue(SliderRow& row, ValueFormat format, int value) {
  row.slider.SetPos(value);
  ShowLabel(row, format, value);
}

void COutputPage::ShowPolarity(int source) {
  // A parameter value of 0 shows "-", and any other value shows "+".
  m_Polarity[source].SetWindowText(Data()->GetParam(PolarityParam(source)) == 0 ? "-" : "+");
}

void COutputPage::ShowMute(int side, const CAudioOutputModule* data) {
  if (!data || !m_ids.mute[side]) return;
  // A non-zero mute checks the button and draws it in the selected colour. A missing module or
  // mute button leaves it untouched.
  const BOOL muted = data->GetMute() != 0;
  m_Mute[side].SetTextColor(muted ? kSelectedText : kButtonText);
  m_Mute[side].SetCheck(muted ? 1 : 0);
}

void COutputPage::ShowCrossover() {
  const CFilter* hp = Data()->GetHighPassFilter();
  const CFilter* lp = Data()->GetLowPassFilter();
  ShowSlopeType(m_HPType, hp->GetCrossoverType());
  ShowSlopeType(m_LPType, lp->GetCrossoverType());
  ShowSliderValue(m_HPFreq, ValueFormat::kFreq, hp->GetCrossoverFreqIndex());
  ShowSliderValue(m_LPFreq, ValueFormat::kFreq, lp->GetCrossoverFreqIndex());
}

// Ignores an out-of-range channel. The view state is switched first because Data() follows it.
// Then it fills the band columns, crossover, sources, limiter and each side's delay and mute.
void COutputPage::RefreshFromData(int channel) {
  if (channel < 0 || channel >= Channels()) return;
  ShowPageChannel(m_desc.page, channel);
  PointGraph();
  const CAudioOutputModule* shown = Data();
  if (!shown) return;
  // Column c shows band m_nFirstBand + c: with a first band of 3 and three columns, it fills bands
  // 3, 4 and 5.
  for (int c = 0; c < m_Bands.GetColumnCount(); ++c) m_Bands.FillColumn(c, m_Bands.m_nFirstBand + c);
  ShowCrossover();
  for (int i = 0; i < kSources; ++i) {
    ShowPolarity(i);
    ShowSliderValue(m_Source[i], i == 0 ? m_desc.musicLevelFormat : ValueFormat::kLevel,
                    shown->GetParam(LevelParam(i)));
  }
  // Limiter values come from LimiterChannel rather than the shown channel. A paired page showing
  // channel 3 of group 1 reads them from channel 1.
  const CAudioOutputModule* limiter = Channel(LimiterChannel());
  for (int r = 0; r < kLimiterRows; ++r)
    ShowSliderValue(m_Limiter[r], kLimiterFormat[r], limiter->GetParam(LimiterParam(r)));
  for (int side = 0; side < 2; ++side) {
    // Delay and mute read each side's own channel, so a paired page shows both sides of the group
    // at once.
    const CAudioOutputModule* data = Channel(SideChannel(side));
    if (m_ids.delay[side].caption) ShowSliderValue(m_Delay[side], ValueFormat::kDelay, data->GetDelay());
    ShowMute(side, data);
  }
}

void COutputPage::ShowFromData() { RefreshFromData(PageChannel(m_desc.page)); }

// After a bypass, and after a reset through AfterEQReset, only the band columns are re-read, via
// SelectChannel.
void COutputPage::AfterEQBypass() { SelectChannel(PageChannel(m_desc.page)); }

namespace {
// The right sides (channels 2, 3) of an output pair take the left sides' mix and bands.
template <class M>
void CopyLeftToRight(CAudioData& d, M* (CAudioData::*side)(int)) {
  // For ch 0 and 1, channel ch + 2 takes channel ch's data and rebuilds its curve. The module type
  // M must offer both CopyFrom and UpdateCurve.
  for (int ch = 0; ch < 2; ++ch) {
    (d.*side)(ch + 2)->CopyFrom((d.*side)(ch));
    (d.*side)(ch + 2)->UpdateCurve();
  }
}
}  // namespace

SidePressed COutputPage::PressSide(CAudioData& doc, int side) {
  const ViewPageRow& row = *PageRow(m_desc.page);
  // Pages whose row is not a sided output return an empty SidePressed, leaving the strip as it is.
  if (!row.IsSidedOutput()) return {};
  // Main output or surround: the left sides 0 and 1 (groups), the right sides 2 and 3.
  const bool main = m_desc.page == kPageMainOut;
  // Side 0 is Sync, which sets the link and copies the left channels into the right ones before
  // anything is shown. Left (1) and Right (2) clear the link and show that side.
  const bool sync = side == 0;
  *row.link = sync;
  if (sync) {
    if (main)
      CopyLeftToRight(doc, &CAudioData::GetMainOutData);
    else
      CopyLeftToRight(doc, &CAudioData::GetAroundData);
  } else {
    ShowPageSide(m_desc.page, side == 1);
  }
  // For output group 0 or 1, the shown channel becomes the group's channel, or the one two above
  // it for Right: group 1 with Right shows channel 3.
  if (g_OutputGroup == 0 || g_OutputGroup == 1)
    ShowPageChannel(m_desc.page, g_OutputGroup + (side == 2 ? 2 : 0));
  // Once the view state is updated, the page is made current and re-read, and then the music
  // module's link flag is set to match the row's.
  SetViewPage(m_desc.page);
  ShowFromData();
  if (main)
    doc.GetMusicData(0)->SetMainOutLink(sync);
  else
    doc.GetMusicData(0)->SetAroundLink(sync);
  // Sync leaves `bypassed` unset, while an unlink reports whether the EQ now shown is bypassed.
  if (sync) return {};
  return {ShownEQBypassed(doc, m_desc.page)};
}

BOOL COutputPage::TakeCurveNotice(int, CurveNotice notice, int band) {
  // Every notice goes to this page's own band handlers, whatever `child` is.
  return PassCurveNotice(*this, notice, band);
}

// Does the same as RefreshFromData but updates only the band columns, starting at m_nFirstBand.
void COutputPage::SelectChannel(int channel) {
  if (channel < 0 || channel >= Channels()) return;
  ShowPageChannel(m_desc.page, channel);
  PointGraph();
  if (Data()) m_Bands.ShowBandColumns(m_Bands.m_nFirstBand);
}

// ---- Edits

BOOL COutputPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // HIWORD 0 is a button click. The band columns get the first chance at the id, then the polarity
  // and mute buttons. Anything unhandled, and any command while no channel is shown, goes to
  // CPageDlg.
  if (HIWORD(wParam) == 0 && Data()) {
    if (m_Bands.OnCommand(id)) return TRUE;
    for (int i = 0; i < kSources; ++i) {
      if (id == m_ids.polarity[i]) {
        OnPolarity(i);
        return TRUE;
      }
    }
    for (int side = 0; side < 2; ++side) {
      // The zero check keeps a missing mute button from matching an id of 0.
      if (m_ids.mute[side] && id == m_ids.mute[side]) {
        OnMute(side);
        return TRUE;
      }
    }
  }
  return CPageDlg::OnCommand(wParam, lParam);
}

LRESULT COutputPage::OnSliderMessage(WPARAM wParam, LPARAM) {
  UpdateFromSlider(static_cast<UINT>(wParam));
  return 0;
}

void COutputPage::UpdateFromSlider(UINT id) {
  // Dispatches on the slider id: band columns first, then source levels, limiter, delays and
  // crossover frequency. Each branch shows the thumb's value before writing the model, and nothing
  // happens while no channel is shown.
  if (!Data() || m_Bands.OnSlider(id)) return;
  for (int i = 0; i < kSources; ++i) {
    if (id != m_ids.source[i].Slider()) continue;
    const int p = m_Source[i].slider.GetPos();
    ShowLabel(m_Source[i], i == 0 ? m_desc.musicLevelFormat : ValueFormat::kLevel, p);
    Data()->SetParam(LevelParam(i), static_cast<short>(p));
    // A level edit goes into the shown channel and is mirrored to its partner when linked.
    MirrorParam(GetChannel(), LevelParam(i));
    return;
  }
  for (int r = 0; r < kLimiterRows; ++r) {
    if (id != m_ids.limiter[r].Slider()) continue;
    const int p = m_Limiter[r].slider.GetPos();
    ShowLabel(m_Limiter[r], kLimiterFormat[r], p);
    // A limiter edit goes into the limiter channel, which on a paired page can differ from the
    // shown one, and is mirrored from there.
    Channel(LimiterChannel())->SetParam(LimiterParam(r), static_cast<short>(p));
    MirrorParam(LimiterChannel(), LimiterParam(r));
    return;
  }
  for (int side = 0; side < 2; ++side) {
    if (!m_ids.delay[side].caption || id != m_ids.delay[side].Slider()) continue;
    const int p = m_Delay[side].slider.GetPos();
    ShowLabel(m_Delay[side], ValueFormat::kDelay, p);
    // Delays are never mirrored; each side already addresses its own channel.
    Channel(SideChannel(side))->SetDelay(static_cast<short>(p));
    return;
  }
  // Any other id is checked against the two crossover frequency sliders, and an id matching
  // neither does nothing.
  const BOOL highPass = id == m_ids.hpFreq.Slider();
  if (highPass || id == m_ids.lpFreq.Slider()) {
    SliderRow& row = highPass ? m_HPFreq : m_LPFreq;
    const int p = row.slider.GetPos();
    ShowLabel(row, ValueFormat::kFreq, p);
    CFilter* f = highPass ? Data()->GetHighPassFilter() : Data()->GetLowPassFilter();
    f->SetCrossoverFreqIndex(static_cast<short>(p));
    // The filter's frequency is recomputed from the new index before the graph redraws that
    // filter.
    if (highPass)
      f->UpdateHighPassFreq();
    else
      f->UpdateLowPassFreq();
    RedrawGraph(highPass ? Data()->GetHighPassIndex() : Data()->GetLowPassIndex());
    MirrorCrossover(highPass, FALSE);
  }
}

LRESULT COutputPage::OnDropListSelChange(WPARAM wParam, LPARAM lParam) {
  const UINT id = static_cast<UINT>(wParam);
  const int index = static_cast<int>(lParam);
  const BOOL highPass = id == m_ids.hpNotify;
  // wParam is the notifying list's id and lParam the chosen type index. An unknown id, no shown
  // channel, or an index outside 0 to kCrossoverTypeCount - 1 is ignored.
  if (!Data() || (!highPass && id != m_ids.lpNotify) || index < 0 || index >= kCrossoverTypeCount) return 0;
  CFilter* f = highPass ? Data()->GetHighPassFilter() : Data()->GetLowPassFilter();
  f->SetCrossoverType(static_cast<short>(index));
  RedrawGraph(highPass ? Data()->GetHighPassIndex() : Data()->GetLowPassIndex());
  MirrorCrossover(highPass, TRUE);
  return 0;
}

void COutputPage::OnPolarity(int source) {
  const int param = PolarityParam(source);
  // Any non-zero value counts as plus and becomes 0, and zero becomes 1. The text is set from the
  // old value, so it shows the new state.
  const BOOL wasPlus = Data()->GetParam(param) != 0;
  m_Polarity[source].SetWindowText(wasPlus ? "-" : "+");
  Data()->SetParam(param, wasPlus ? 0 : 1);
  MirrorParam(GetChannel(), param);
}

void COutputPage::OnMute(int side) {
  // A single page's button shows the shown channel's mute, so it toggles that one.
  CAudioOutputModule* data = Channel(SideChannel(side));
  if (!data) return;
  // The mute toggles between 0 and 1 and is not mirrored to the partner.
  data->SetMute(data->GetMute() != 0 ? 0 : 1);
  ShowMute(side, data);
}

// ---- Graph follow-up

void COutputPage::UpdateFilterFromCurve(int filter) {
  // Negative indices are ignored. The band columns take band filters; any other index is treated
  // as a crossover filter, the high-pass when it equals GetHighPassIndex and the low-pass
  // otherwise.
  if (!Data() || filter < 0) return;
  if (m_Bands.FollowCurve(filter, FALSE)) return;
  const BOOL highPass = filter == Data()->GetHighPassIndex();
  const CFilter* f = highPass ? Data()->GetHighPassFilter() : Data()->GetLowPassFilter();
  // The graph has already changed the filter, so only the slider and label follow, then the
  // partner copy.
  ShowSliderValue(highPass ? m_HPFreq : m_LPFreq, ValueFormat::kFreq, f->GetCrossoverFreqIndex());
  MirrorCrossover(highPass, FALSE);
}

void COutputPage::UpdateFilterQFromCurve(int filter) {
  // Q and slope changes go only to the band columns; crossover filters get no follow-up here.
  if (Data()) m_Bands.FollowCurve(filter, TRUE);
}
