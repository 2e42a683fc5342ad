/*
 * Runs the music input page for two music channels. The band EQ follows the channel the view state
 * shows, while the crossover, the source choice, the five source volumes and the key shift are
 * read from and written to channel 0. While g_MusicLink is 1, band edits are copied from channel 0
 * into channel 1. Crossover edits are copied into channel 1 in every case, so both channels share
 * one crossover and only channel 0's flags are left for sending. The source list drives a panel of
 * five volume fields, of which only the chosen source's field is shown, and Auto greys them all.
 */
#include "pages/input/musicdlg.h"

#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagegraph.h"
#include "pages/valuefield.h"

using namespace zorbel::pages;
using zorbel::resources::kMusicIds;

namespace {
// Five volume sources; kSourceNames has one more entry because Auto sits at list index 0, so
// source list index i matches volume field i - 1.
constexpr int kSources = 5;
// Upper end of each volume spin's range, which starts at 0.
constexpr int kMaxVolume = 40;
constexpr COLORREF kGreyText = RGB(80, 80, 80);
constexpr const char* kSourceNames[kSources + 1] = {"Auto", "IN1", "IN2", "OPTI", "Bluetooth", "USB"};
constexpr int kVolumeParam[kSources] = {CAudioMusicData::kIn1Volume, CAudioMusicData::kIn2Volume,
                                        CAudioMusicData::kOptiVolume, CAudioMusicData::kBluetoothVolume,
                                        CAudioMusicData::kUSBVolume};
// Caption items in text group 5 for the volume fields; item 0 is the source caption and item 5 the
// key-shift row, so those two are skipped.
constexpr int kVolumeText[kSources] = {2, 3, 4, 6, 7};

// One row, the key shift, on channel 0 with a range up to 14 and its caption at text group 5, item
// 5.
constexpr ParamRow kRows[] = {
    {kMusicIds.keyShift, CAudioMusicData::kKeyControl, 14, ValueFormat::kKeyShift, 5, 5},
};

// Fifteen band columns, with gain sliders starting at 0; the scroller fields are bitmap numbers
// used as they stand.
EQBandColumnsStyle MusicBandStyle() {
  EQBandColumnsStyle s;
  s.bands = 15;
  s.scrollerChannel = 198;
  s.scrollerChannelActive = 197;
  s.gainSliderStart = 0;
  return s;
}

// One row and no polarity buttons; the two skins are bitmap numbers passed on as they stand.
const InputPageLayout kLayout = {
    kPageMusic,
    0,
    kMusicIds.bands,
    MusicBandStyle(),
    kMusicIds.crossover,
    {169, 170, 171, 168},
    100,
    kRows,
    1,
    {267, 268, 171, 168},
    nullptr,
    0,
};
}  // namespace

CMusicDlg::CMusicDlg(CWnd* pParent) : CInputPage(IDD, kLayout, pParent) {}

void CMusicDlg::DoDataExchange(CDataExchange* pDX) {
  CInputPage::DoDataExchange(pDX);
  // The base class binds the shared controls; these are the source caption and list plus a
  // caption, edit and spin for each volume source.
  DDX_Control(pDX, static_cast<int>(kMusicIds.sourceCaption), m_SourceCaption);
  DDX_Control(pDX, static_cast<int>(kMusicIds.sourceCombo), m_Source);
  for (int s = 0; s < kSources; ++s) {
    DDX_Control(pDX, static_cast<int>(kMusicIds.volumeCaption[s]), m_VolumeCaption[s]);
    DDX_Control(pDX, static_cast<int>(kMusicIds.volumeEdit[s]), m_VolumeEdit[s]);
    DDX_Control(pDX, static_cast<int>(kMusicIds.volumeSpin[s]), m_VolumeSpin[s]);
  }
}

// ---- Channels

CAudioMusicData* CMusicDlg::Channel(int ch) const {
  // Returns null without a document or for a channel outside 0..1.
  return m_pAudioData && ch >= 0 && ch < 2 ? m_pAudioData->GetMusicData(ch) : nullptr;
}

// The band EQ follows the shown channel, while the rows and the crossover always use channel 0.
CAudioEQModule* CMusicDlg::Module() { return RouteModule(ShownChannel()); }
CAudioModule* CMusicDlg::RowModule() { return Channel(0); }
CAudioEQModule* CMusicDlg::CrossoverModule() { return Channel(0); }

int CMusicDlg::ShownChannel() const {
  int channel = 0;
  ShownRoute(kPageMusic, &channel);
  return channel;
}

// While linked, the view state is forced to channel 0. Unlinked, the channel chosen stays.
void CMusicDlg::SettleBandChannel() {
  if (g_MusicLink != 1) return;
  ShowPageChannel(kPageMusic, 0);
}

void CMusicDlg::MirrorBand(int band, BandEdit edit) {
  if (g_MusicLink != 1 || !Channel(0)) return;
  // Channel 1 keeps an equal copy for the page and the graph; only channel 0 is sent.
  CopyBandEdit(*Channel(0)->GetFilter(band), *Channel(1)->GetFilter(band), edit, FALSE);
}

// There is no link test here: channel 1 takes every crossover edit made on channel 0, and FALSE
// leaves its flags out of sending.
void CMusicDlg::OnCrossoverEdited(BOOL highPass, BOOL type) {
  const CAudioMusicData* from = Channel(0);
  CAudioMusicData* to = Channel(1);
  CopyCrossoverEdit(*(highPass ? from->GetHighPassFilter() : from->GetLowPassFilter()),
                    *(highPass ? to->GetHighPassFilter() : to->GetLowPassFilter()), highPass, type, FALSE);
}

void CMusicDlg::OnCrossoverFollowed(BOOL highPass) {
  // Both channels end with the crossover the graph gave its channel; only channel 0 is sent.
  const int edited = ShownChannel();
  CAudioMusicData* from = Channel(edited);
  const CFilter& src = *(highPass ? from->GetHighPassFilter() : from->GetLowPassFilter());
  // The filter's number, which the graph redraw below needs.
  const int number = highPass ? from->GetHighPassIndex() : from->GetLowPassIndex();
  (highPass ? HighPassRow() : LowPassRow()).Show(ValueFormat::kFreq, src.GetCrossoverFreqIndex());
  for (int ch : {0, 1}) {
    // When channel 0 was moved there is nothing to copy into it. When channel 1 was moved, channel
    // 0 takes the copy with TRUE, so that copy is the one marked for sending.
    if (ch == 0 && edited == 0) continue;
    CAudioMusicData* to = Channel(ch);
    CopyCrossoverEdit(src, *(highPass ? to->GetHighPassFilter() : to->GetLowPassFilter()), highPass, FALSE,
                      ch == 0);
  }
  RedrawGraph(number);
}

// ---- Set-up

void CMusicDlg::SetupPage() {
  m_SourceCaption.SetTextColor(kCaptionText);
  m_Source.SetBitmaps(195, 196);
  // The drop list reports choices under the id sourceNotify, which OnPageList checks.
  m_Source.CreateDropList(this, kMusicIds.sourceNotify);
  m_Source.SetTextColors(kValueText, kValueText);
  // The full list, Auto to USB, is shown until the box reports how many sources it has.
  FillSources(kSources);
  for (int s = 0; s < kSources; ++s) {
    m_VolumeCaption[s].SetTextColor(kCaptionText);
    // Only the first volume field shows at first; ShowSourcePanel later picks the field for the
    // chosen source.
    m_VolumeCaption[s].ShowWindow(s == 0 ? SW_SHOW : SW_HIDE);
    CNumEdit& edit = m_VolumeEdit[s];
    edit.SetStep(0.5);
    edit.SetOffset(10);
    edit.SetUnit("dB");
    edit.SetKind(CNumEdit::kLinear);
    edit.LimitText(8);
    edit.SetTextColor(kValueText);
    edit.ShowWindow(s == 0 ? SW_SHOW : SW_HIDE);
    m_VolumeSpin[s].SetBuddy(&edit);
    m_VolumeSpin[s].SetRange32(0, kMaxVolume);
    // The spins stay hidden but keep their buddy and range, because OnPageCommand reads each new
    // volume from its spin's position.
    m_VolumeSpin[s].ShowWindow(SW_HIDE);
  }
  // FillSourceList only refills when this count is in 0..5, so until the box reports a count the
  // list from FillSources(kSources) stays.
  g_MusicSourceMax = kSources + 1;
}

void CMusicDlg::SetLanguageTexts() {
  CInputPage::SetLanguageTexts();
  SetTableText(m_SourceCaption, 5, 0);
  // Each volume caption takes its item from kVolumeText.
  for (int s = 0; s < kSources; ++s) SetTableText(m_VolumeCaption[s], 5, kVolumeText[s]);
}

// ---- Showing

void CMusicDlg::RefreshFromData(int channel) {
  // Channels outside 0..1 are ignored.
  if (channel < 0 || channel > 1) return;
  ShowPageChannel(kPageMusic, channel);
  PointGraph();
  // Without a document the graph is still pointed but no control is filled.
  const CAudioMusicData* box = Channel(0);
  if (!box) return;
  ShowColumns();
  ShowCrossover();
  for (int s = 0; s < kSources; ++s) ShowVolume(s);
  ShowRows();
  // The list is refilled before the choice is set, so the choice's index refers to the new
  // entries.
  FillSourceList();
  m_Source.SetCurSel(box->GetInputSelect());
  ShowSourcePanel(box->GetInputSelect());
}

// Refreshes with the channel the view state holds for the music page.
void CMusicDlg::ShowFromData() { RefreshFromData(PageChannel(kPageMusic)); }

void CMusicDlg::AfterEQBypass() { SelectChannel(g_CurMusicChannel); }

// Side 0 is Sync, side 2 shows channel 1, and any other side shows channel 0. The link state is
// stored on channel 0's data. Sync returns an empty result; an unlinked side returns whether the
// shown channel's EQ is bypassed.
SidePressed CMusicDlg::PressSide(CAudioData& doc, int side) {
  const bool sync = side == 0;
  g_MusicLink = sync;
  if (sync) {
    doc.GetMusicData(1)->CopyFrom(doc.GetMusicData(0));
    doc.GetMusicData(1)->UpdateCurve();
    // The choice becomes channel 0, the one a linked pair shows, and stays so if the box unlinks.
    ShowPageChannel(kPageMusic, 0);
  } else {
    ShowPageChannel(kPageMusic, side == 2 ? 1 : 0);
  }
  SetViewPage(kPageMusic);
  SelectChannel(g_CurMusicChannel);
  doc.GetMusicData(0)->SetMusicLink(sync);
  if (sync) return {};
  return {ShownEQBypassed(doc, kPageMusic)};
}

// Channels outside 0..1 are ignored; the band columns stay scrolled at their current first band.
void CMusicDlg::SelectChannel(int channel) {
  if (channel < 0 || channel > 1) return;
  ShowPageChannel(kPageMusic, channel);
  PointGraph();
  if (Module()) m_Bands.ShowBandColumns(m_Bands.m_nFirstBand);
}

// Shows the value in row 0's label and slider only; channel 0's data is not changed.
void CMusicDlg::ShowKeyShift(int position) { Row(0).Show(ValueFormat::kKeyShift, position); }

void CMusicDlg::FillSourceList() {
  // Counts outside 0..5 leave the list as it is.
  if (g_MusicSourceMax >= 0 && g_MusicSourceMax <= kSources) FillSources(g_MusicSourceMax);
}

// With `last` set to 2 the list is Auto, IN1 and IN2; with 5 it is all six names. The field text
// is set to Auto after the list is cleared.
void CMusicDlg::FillSources(int last) {
  m_Source.ResetContent();
  m_Source.SetWindowText(kSourceNames[0]);
  for (int s = 0; s <= last; ++s) m_Source.AddString(kSourceNames[s]);
  m_Source.SetListFocusOnHover(TRUE);
}

void CMusicDlg::ShowVolume(int source) {
  // The field and its spin show channel 0's stored volume for the source.
  ShowStoredValue(m_VolumeSpin[source], m_VolumeEdit[source], Channel(0)->GetParam(kVolumeParam[source]));
}

// `source` is the list index: 0 is Auto, and 3 (OPTI) shows volume field 2 and hides the others.
// Auto leaves the visible field as it was and greys and disables every caption, field and spin.
void CMusicDlg::ShowSourcePanel(int source) {
  if (source < 0 || source > kSources) return;
  const BOOL automatic = source == 0;
  for (int s = 0; s < kSources; ++s) {
    if (!automatic) {
      const int show = s == source - 1 ? SW_SHOW : SW_HIDE;
      m_VolumeCaption[s].ShowWindow(show);
      m_VolumeEdit[s].ShowWindow(show);
    }
    m_VolumeCaption[s].SetTextColor(automatic ? kGreyText : kCaptionText);
    m_VolumeCaption[s].EnableWindow(!automatic);  // greyed with its field: out of use
    if (automatic)
      m_VolumeEdit[s].SetTextColor(kGreyText);
    else
      ShowVolume(s);  // in use again: marked if the box holds a volume the field cannot
    m_VolumeEdit[s].EnableWindow(!automatic);
    m_VolumeSpin[s].EnableWindow(!automatic);
  }
}

// ---- Edits

BOOL CMusicDlg::OnPageCommand(UINT id) {
  for (int s = 0; s < kSources; ++s) {
    // The edit and its spin both report here; the new value is always read from the spin's
    // position.
    if (id != kMusicIds.volumeEdit[s] && id != kMusicIds.volumeSpin[s]) continue;
    Channel(0)->SetParam(kVolumeParam[s], static_cast<short>(m_VolumeSpin[s].GetPos()));
    ShowVolume(s);
    return TRUE;
  }
  return FALSE;
}

// Any other list id is passed back as not handled; the list index is stored as channel 0's input
// selection.
BOOL CMusicDlg::OnPageList(UINT id, int index) {
  if (id != kMusicIds.sourceNotify) return FALSE;
  Channel(0)->SetInputSelect(static_cast<short>(index));
  ShowSourcePanel(index);
  return TRUE;
}
