/*
 * Builds and runs a row of EQ band columns over a host that owns the band filters; each column has
 * a number button, a gain edit, spin and vertical slider, frequency and Q edits with spins, and
 * four filter-type buttons. DoDataExchange binds the controls and Setup styles them.
 * ShowBandColumns and FillColumn copy filter values into the columns, and an optional scroller
 * slides the columns over more bands than they can show at once. OnCommand and OnSlider map a
 * control ID to its column and pass the edit through BeginEdit, then write the filter, redraw the
 * graph and have the host mirror the band. FollowCurve runs the other way, after the graph edits a
 * band.
 */
#include "pages/eqbandcolumns.h"

#include <algorithm>

#include "model/datadefine.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "pages/pagecolors.h"
#include "pages/pagegraph.h"
#include "pages/pageslider.h"
#include "pages/valuefield.h"
#include "platform/ui/dialog.h"

using namespace zorbel::pages;

struct CEQBandColumns::Column {
  CXPButton number;
  CNumEdit gainEdit;
  CNumSpin gainSpin;
  CBitmapSlider gainSlider;
  CNumEdit freqEdit;
  CNumSpin freqSpin;
  CNumEdit qEdit;
  CNumSpin qSpin;
  CXPButton type[4];
};

namespace {
constexpr int kTypeCount = 4;
constexpr int kValueEditChars = 8;

BOOL IsShelf(int type) { return type == kFilterLowShelf || type == kFilterHighShelf; }

}  // namespace

// Copies the one parameter `edit` names from src to dst and recomputes it; unless keepFlag is set,
// dst's changed flag for that parameter is cleared. For kQ the source type decides which value is
// copied: a shelf's slope index, otherwise its Q index.
void CopyBandEdit(const CFilter& src, CFilter& dst, BandEdit edit, BOOL keepFlag) {
  switch (edit) {
    case BandEdit::kGain:
      dst.SetGainIndex(src.GetGainIndex(), g_CurRouteKind);
      if (!keepFlag) dst.SetGainChanged(FALSE);
      dst.UpdateGain();
      break;
    case BandEdit::kFreq:
      dst.SetFreqIndex(src.GetFreqIndex(), g_CurRouteKind);
      if (!keepFlag) dst.SetFreqChanged(FALSE);
      dst.UpdateFreq();
      break;
    case BandEdit::kQ:
      if (IsShelf(src.GetType())) {
        dst.SetSlopeIndex(src.GetSlopeIndex());
        if (!keepFlag) dst.SetSlopeChanged(FALSE);
        dst.UpdateSlope();
      } else {
        dst.SetQIndex(src.GetQIndex());
        if (!keepFlag) dst.SetQChanged(FALSE);
        dst.UpdateQ();
      }
      break;
    case BandEdit::kType:
      dst.SetType(src.GetType());
      if (!keepFlag) dst.SetTypeChanged(FALSE);
      dst.UpdateType();
      break;
  }
}

// With `type` set, only the crossover type is copied and nothing is recomputed; otherwise the
// crossover frequency index is copied and either the high-pass or the low-pass frequency is
// recomputed.
void CopyCrossoverEdit(const CFilter& src, CFilter& dst, BOOL highPass, BOOL type, BOOL keepFlag) {
  if (type) {
    dst.SetCrossoverType(src.GetCrossoverType());
    if (!keepFlag) dst.SetCrossoverTypeChanged(FALSE);
    return;
  }
  dst.SetCrossoverFreqIndex(src.GetCrossoverFreqIndex());
  if (!keepFlag) dst.SetCrossoverFreqChanged(FALSE);
  if (highPass)
    dst.UpdateHighPassFreq();
  else
    dst.UpdateLowPassFreq();
}

void CEQBandColumns::SetNumber(int c, BOOL selected) {
  CXPButton& button = m_cols[c].number;
  button.SetTextColor(selected ? m_style.selectedNumberText : m_style.numberText);
  // The check state follows the selection only in styles that ask for it; the text colour always
  // follows it.
  if (m_style.checkSelectedNumber) button.SetCheck(selected ? 1 : 0);
}

CEQBandColumns::CEQBandColumns(const BandColumnIds& ids, const EQBandColumnsStyle& style,
                               CEQBandColumnsHost* host)
    : m_ids(ids),
      m_style(style),
      m_pHost(host),
      m_cols(new Column[ids.columns]),
      m_captions(new CStaticTrans[4 * ids.captionSets]) {}

// Defaulted here, after Column is defined in this file, so its destruction sees the complete type.
CEQBandColumns::~CEQBandColumns() = default;

void CEQBandColumns::DoDataExchange(CDataExchange* pDX) {
  for (int s = 0; s < m_ids.captionSets; ++s) {
    const UINT first[4] = {m_ids.captionType, m_ids.captionGain, m_ids.captionFreq, m_ids.captionQ};
    // Each caption kind numbers its sets consecutively from its first ID, so set s uses first[r] +
    // s.
    for (int r = 0; r < 4; ++r) DDX_Control(pDX, static_cast<int>(first[r] + s), m_captions[4 * s + r]);
  }
  for (int c = 0; c < m_ids.columns; ++c) {
    Column& col = m_cols[c];
    const int k = c;
    // Every control of a column has the ID of its kind's column 0 plus the column index.
    DDX_Control(pDX, static_cast<int>(m_ids.number + k), col.number);
    DDX_Control(pDX, static_cast<int>(m_ids.gainEdit + k), col.gainEdit);
    DDX_Control(pDX, static_cast<int>(m_ids.gainSpin + k), col.gainSpin);
    DDX_Control(pDX, static_cast<int>(m_ids.gainSlider + k), col.gainSlider);
    DDX_Control(pDX, static_cast<int>(m_ids.freqEdit + k), col.freqEdit);
    DDX_Control(pDX, static_cast<int>(m_ids.freqSpin + k), col.freqSpin);
    DDX_Control(pDX, static_cast<int>(m_ids.qEdit + k), col.qEdit);
    DDX_Control(pDX, static_cast<int>(m_ids.qSpin + k), col.qSpin);
    for (int t = 0; t < kTypeCount; ++t) DDX_Control(pDX, static_cast<int>(m_ids.type[t] + k), col.type[t]);
  }
  // An ID of 0 means the columns have no scroller.
  if (m_ids.scroller) DDX_Control(pDX, static_cast<int>(m_ids.scroller), m_scroller);
}

void CEQBandColumns::Setup() {
  m_nFirstBand = 0;
  m_nSelBand = 0;
  for (int i = 0; i < 4 * m_ids.captionSets; ++i) m_captions[i].SetTextColor(kCaptionText);
  for (int c = 0; c < m_ids.columns; ++c) {
    Column& col = m_cols[c];
    const UINT off = m_style.numberFace, on = m_style.numberFaceChecked;
    col.number.SetBitmaps(off, off, off, on, on, on);
    col.number.SetTextColor(kButtonText);
    // Without selection every number button is checked; with selection only column 0 starts
    // checked, which matches m_nSelBand = 0.
    col.number.SetCheck(!m_style.selectable || c == 0);
    if (m_style.selectable) {
      CString text;
      text.Format("%d", c + 1);
      col.number.SetWindowText(text);
    }

    col.gainEdit.SetStep(0.2);
    col.gainEdit.SetOffset(24);
    col.gainEdit.SetUnit("dB");
    col.gainEdit.SetKind(CNumEdit::kLinear);
    col.gainEdit.LimitText(kValueEditChars);
    col.gainSpin.SetBuddy(&col.gainEdit);
    col.gainSpin.SetRange32(0, kMaxGainIndex);
    // The spins stay hidden; they hold the index behind their buddy edit, and OnCommand reads the
    // value back through GetPos.
    col.gainSpin.ShowWindow(SW_HIDE);
    SetSliderSkin(col.gainSlider, {m_style.gainChannel, m_style.gainChannelActive, 240, 241});
    col.gainSlider.SetMargin(0, 0, 0, 0);
    col.gainSlider.SetVertical(TRUE);
    col.gainSlider.SetRange(0, kMaxGainIndex, FALSE);
    col.gainSlider.SetPos(m_style.gainSliderStart);

    for (int t = 0; t < kTypeCount; ++t) {
      col.type[t].SetSmallFont(m_style.smallTypeFont);
      col.type[t].SetBitmaps(159, 159, 159, 158, 158, 158);
    }
    col.freqEdit.SetTable(g_FreqTable);
    col.freqEdit.SetKind(CNumEdit::kTable);
    col.freqEdit.LimitText(kValueEditChars);
    col.freqSpin.SetBuddy(&col.freqEdit);
    col.freqSpin.SetRange32(0, kMaxFreqIndex);
    col.freqSpin.ShowWindow(SW_HIDE);
    col.qEdit.LimitText(kValueEditChars);
    col.qSpin.SetBuddy(&col.qEdit);
    // Columns start as peak filters, so the Q field starts on the Q table and the peak button is
    // checked below.
    SetQRange(c, kFilterPeak);
    if (m_style.hideQSpins) col.qSpin.ShowWindow(SW_HIDE);
    for (int t = 0; t < kTypeCount; ++t) {
      col.type[t].SetTextColor(t == kFilterPeak ? kCheckedTypeText : kButtonText);
      col.type[t].SetCheck(t == kFilterPeak);
    }
  }
  if (m_ids.scroller) {
    SetSliderSkin(m_scroller, {m_style.scrollerChannel, m_style.scrollerChannelActive, m_style.scrollerThumb,
                               m_style.scrollerThumbActive});
    m_scroller.SetMargin(0, 2, 0, 0);
    m_scroller.SetVertical(FALSE);
    // The scroller's position is the first band shown; e.g. with 10 bands and 5 columns it runs
    // 0..5, and it is 0..0 when the columns cover every band.
    m_scroller.SetRange(0, std::max(0, m_style.bands - m_ids.columns), FALSE);
    m_scroller.SetPos(0);
  }
}

void CEQBandColumns::SetLanguageTexts() {
  for (int s = 0; s < m_ids.captionSets; ++s) {
    // The text row holds the gain caption first and the type caption second, the reverse of the
    // caption order.
    m_captions[4 * s + 0].SetWindowText(g_UIText[1][1]);
    m_captions[4 * s + 1].SetWindowText(g_UIText[1][0]);
    m_captions[4 * s + 2].SetWindowText(g_UIText[1][2]);
    m_captions[4 * s + 3].SetWindowText(g_UIText[1][3]);
  }
}

// Maps a column to its band: the column itself without selection, otherwise offset by the first
// band shown; e.g. first band 4, column 2 gives band 6. Gives -1 past the last band.
int CEQBandColumns::BandOf(int c) const {
  const int band = (m_style.selectable ? m_nFirstBand : 0) + c;
  return band >= 0 && band < m_style.bands ? band : -1;
}

void CEQBandColumns::ShowBandColumns(int first) {
  for (int c = 0; c < m_ids.columns; ++c) {
    const int band = first + c;
    if (m_style.selectable) {
      CString text;
      text.Format("%d", band + 1);
      m_cols[c].number.SetWindowText(text);
      // Keeps the highlight on the selected band as it scrolls, so it is lit only while that band
      // is in view.
      SetNumber(c, band == m_nSelBand);
    }
    FillColumn(c, band);
  }
}

void CEQBandColumns::FillColumn(int c, int band) {
  const CFilter* f = band >= 0 && band < m_style.bands ? m_pHost->GetBandFilter(band) : nullptr;
  // A band out of range, or one the host has no filter for, leaves the column's controls as they
  // were.
  if (!f) return;
  Column& col = m_cols[c];
  ShowStoredValue(col.gainSpin, col.gainEdit, f->GetGainIndex());
  ShowStoredValue(col.freqSpin, col.freqEdit, f->GetFreqWord());
  // The slider is inverted so that a higher gain index sits higher: gain index 0 puts it at
  // kMaxGainIndex. Out-of-range gain words are clamped first.
  col.gainSlider.SetPos(kMaxGainIndex - std::clamp<int>(f->GetGainIndex(), 0, kMaxGainIndex));
  ShowType(c, f->GetType(), f);
}

// Points the Q field and its spin at the slope table for the two shelf types and at the Q table
// for every other type.
void CEQBandColumns::SetQRange(int c, int type) {
  Column& col = m_cols[c];
  col.qEdit.SetKind(CNumEdit::kTable);
  if (IsShelf(type)) {
    col.qEdit.SetTable(g_SlopeTable);
    col.qSpin.SetRange32(0, kMaxSlopeIndex);
  } else {
    col.qEdit.SetTable(g_QTable);
    col.qSpin.SetRange32(0, kMaxQIndex);
  }
}

void CEQBandColumns::ShowType(int c, int type, const CFilter* filter) {
  Column& col = m_cols[c];
  // A type word outside 0..3 checks no button; the Q field then edits the Q index.
  for (int t = 0; t < kTypeCount; ++t) {
    col.type[t].SetTextColor(t == type ? kCheckedTypeText : kButtonText);
    col.type[t].SetCheck(t == type);
  }
  SetQRange(c, type);
  if (IsShelf(type))
    ShowStoredValue(col.qSpin, col.qEdit, filter->GetSlopeIndex());
  else
    ShowStoredValue(col.qSpin, col.qEdit, filter->GetQIndex());
}

void CEQBandColumns::HighlightBand(int column) {
  if (!m_style.selectable) return;
  for (int c = 0; c < m_ids.columns; ++c) SetNumber(c, c == column);
  // The selected band is stored as a band number, not a column, so scrolling keeps it.
  m_nSelBand = m_nFirstBand + column;
}

void CEQBandColumns::FinishEdit(int band, BandEdit edit) {
  RedrawGraph(band);
  m_pHost->MirrorBand(band, edit);
}

// The host settles its channel before the filter is fetched, so the filter comes from the channel
// the host settles on. Returns null, with nothing highlighted, for a column past the last band.
CFilter* CEQBandColumns::BeginEdit(int column, int* band) {
  m_pHost->SettleBandChannel();
  *band = BandOf(column);
  if (*band < 0) return nullptr;
  HighlightBand(column);
  return m_pHost->GetBandFilter(*band);
}

// Store, recompute, redraw the graph, then let the host mirror the gain, in that order.
void CEQBandColumns::WriteGain(CFilter* filter, int band, int gain) {
  filter->SetGainIndex(static_cast<short>(gain), g_CurRouteKind);
  filter->UpdateGain();
  FinishEdit(band, BandEdit::kGain);
}

void CEQBandColumns::ApplyBandGain(int column) {
  int band;
  CFilter* f = BeginEdit(column, &band);
  if (!f) return;
  Column& col = m_cols[column];
  const int typed = col.gainSpin.GetPos();
  // The host may lower or raise the typed value; the spin is then set back so that the edit shows
  // the value actually written.
  const int gain = m_pHost->LimitBandGain(band, typed);
  if (gain != typed) col.gainSpin.SetPos(gain);
  col.gainEdit.SetTextColor(kValueText);
  col.gainSlider.SetPos(kMaxGainIndex - gain);
  WriteGain(f, band, gain);
}

void CEQBandColumns::ApplyBandFreq(int column) {
  int band;
  CFilter* f = BeginEdit(column, &band);
  if (!f) return;
  Column& col = m_cols[column];
  const int freq = col.freqSpin.GetPos();
  col.freqEdit.SetTextColor(kValueText);
  f->SetFreqIndex(static_cast<short>(freq), g_CurRouteKind);
  f->UpdateFreq();
  FinishEdit(band, BandEdit::kFreq);
}

void CEQBandColumns::ApplyBandQ(int column) {
  int band;
  CFilter* f = BeginEdit(column, &band);
  if (!f) return;
  Column& col = m_cols[column];
  const int value = col.qSpin.GetPos();
  col.qEdit.SetTextColor(kValueText);
  // The stored type decides the meaning of the Q field: a slope index on shelves, a Q index
  // otherwise.
  if (IsShelf(f->GetType())) {
    f->SetSlopeIndex(static_cast<short>(value));
    f->UpdateSlope();
  } else {
    f->SetQIndex(static_cast<short>(value));
    f->UpdateQ();
  }
  FinishEdit(band, BandEdit::kQ);
}

void CEQBandColumns::ApplyBandType(int column, int type) {
  // Only the four type buttons' indices are accepted.
  if (type < 0 || type >= kTypeCount) return;
  int band;
  CFilter* f = BeginEdit(column, &band);
  if (!f) return;
  ShowType(column, type, f);
  f->SetType(static_cast<short>(type));
  // After a type change, a peak recomputes its Q and a shelf its slope; the remaining type
  // recomputes neither.
  if (type == kFilterPeak) f->UpdateQ();
  if (IsShelf(type)) f->UpdateSlope();
  FinishEdit(band, BandEdit::kType);
}

BOOL CEQBandColumns::OnCommand(UINT id) {
  int c;
  // An edit and its spin share a column, so a notice from either one applies the same value.
  if ((c = m_ids.ColumnOf(m_ids.gainEdit, id)) >= 0 || (c = m_ids.ColumnOf(m_ids.gainSpin, id)) >= 0) {
    ApplyBandGain(c);
    return TRUE;
  }
  if ((c = m_ids.ColumnOf(m_ids.freqEdit, id)) >= 0 || (c = m_ids.ColumnOf(m_ids.freqSpin, id)) >= 0) {
    ApplyBandFreq(c);
    return TRUE;
  }
  if ((c = m_ids.ColumnOf(m_ids.qEdit, id)) >= 0 || (c = m_ids.ColumnOf(m_ids.qSpin, id)) >= 0) {
    ApplyBandQ(c);
    return TRUE;
  }
  for (int t = 0; t < kTypeCount; ++t) {
    if ((c = m_ids.ColumnOf(m_ids.type[t], id)) >= 0) {
      ApplyBandType(c, t);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CEQBandColumns::OnSlider(UINT id) {
  // Moving the scroller only changes the window of bands shown and writes no filter.
  if (m_ids.scroller && id == m_ids.scroller) {
    m_nFirstBand = m_scroller.GetPos();
    ShowBandColumns(m_nFirstBand);
    return TRUE;
  }
  const int c = m_ids.ColumnOf(m_ids.gainSlider, id);
  if (c < 0) return FALSE;
  int band;
  if (CFilter* f = BeginEdit(c, &band)) {
    Column& col = m_cols[c];
    // Undoes the slider's inversion; if the host limits the gain, the thumb snaps to the limited
    // value.
    const int dragged = kMaxGainIndex - col.gainSlider.GetPos();
    const int gain = m_pHost->LimitBandGain(band, dragged);
    if (gain != dragged) col.gainSlider.SetPos(kMaxGainIndex - gain);
    col.gainEdit.SetTextColor(kValueText);
    col.gainSpin.SetPos(gain);
    WriteGain(f, band, gain);
  }
  // Returns TRUE even when the column has no band, since the ID did belong to a gain slider.
  return TRUE;
}

// Brings the columns in line with a band the graph just changed, and has the host mirror it. With
// qChanged only the Q or slope is refreshed and mirrored; otherwise gain and frequency both are.
BOOL CEQBandColumns::FollowCurve(int band, BOOL qChanged) {
  if (band < 0 || band >= m_style.bands) return FALSE;
  m_pHost->SettleBandChannel();
  const int first = m_style.selectable ? m_nFirstBand : 0;
  const int last = first + m_ids.columns - 1;
  if (band < first || band > last) {
    // Scroll so the band is the last column, or the window starts at band 0.
    const int start = std::clamp(band - (m_ids.columns - 1), 0, std::max(0, m_style.bands - m_ids.columns));
    m_nFirstBand = start;
    m_nSelBand = band;
    if (m_ids.scroller) m_scroller.SetPos(start);
    ShowBandColumns(start);
  } else {
    Column& col = m_cols[band - first];
    const CFilter* f = m_pHost->GetBandFilter(band);
    if (qChanged) {
      if (IsShelf(f->GetType()))
        ShowStoredValue(col.qSpin, col.qEdit, f->GetSlopeIndex());
      else
        ShowStoredValue(col.qSpin, col.qEdit, f->GetQIndex());
    } else {
      ShowStoredValue(col.freqSpin, col.freqEdit, f->GetFreqWord());
      ShowStoredValue(col.gainSpin, col.gainEdit, f->GetGainIndex());
      col.gainSlider.SetPos(kMaxGainIndex - std::clamp<int>(f->GetGainIndex(), 0, kMaxGainIndex));
    }
  }
  // Highlights the band's column within the window as it is now, after any scroll above.
  HighlightBand(band - m_nFirstBand);
  if (qChanged) {
    m_pHost->MirrorBand(band, BandEdit::kQ);
  } else {
    m_pHost->MirrorBand(band, BandEdit::kGain);
    m_pHost->MirrorBand(band, BandEdit::kFreq);
  }
  return TRUE;
}
