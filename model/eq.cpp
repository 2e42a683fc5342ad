/*
 * Keeps the filters of one channel's band set in a CObArray it owns, builds them once from the
 * band-set shape, and sums their responses into the curve the plot draws. Box data enters through
 * SetBand and SetCrossover, which set words, then derived values, then each curve once, and clear
 * the changed flags the setters raised. The view calls SetPlotRect when the plot is laid out and
 * UpdateCurve after filters change. UpdateCurve compares each filter's response stamp with the one
 * it last summed, so during a one-filter drag it adds that filter's response to a kept sum of all
 * the others.
 */
#include "model/eq.h"

#include <algorithm>

#include "model/moduletable.h"
#include "platform/core/trace.h"
#include "platform/io/archive.h"

IMPLEMENT_SERIAL(CEQ, CObArray, 1)

namespace {

short ClampLoadedFreqIndex(short index) {
  return index > kMaxFreqIndex ? static_cast<short>(kMaxFreqIndex) : index;
}

}  // namespace

// The array holds the filters as owned pointers; each is deleted before the slots are emptied.
CEQ::~CEQ() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}

// Out of range gives null; with fewer than two filters GetHighPassFilter and GetLowPassFilter can
// therefore return null.
CFilter* CEQ::GetFilter(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CFilter*>(GetAt(index));
}

// Both slots must carry the crossover types: in a set without a crossover the last two filters are
// EQ bands, so this is FALSE.
BOOL CEQ::HasCrossover() const {
  CFilter* hp = GetHighPassFilter();
  CFilter* lp = GetLowPassFilter();
  return hp && lp && hp->GetType() == kFilterHighPass && lp->GetType() == kFilterLowPass;
}

void CEQ::CreateFilters(int eqType, int channel, int count, BOOL crossover, int, int) {
  const BandSetShape* set = BandSetOfKind(eqType, nullptr, nullptr);
  const BOOL known = set && (set->crossover != 0) == (crossover != 0);
  // The shape is fixed once built: a second call would break the band numbering.
  if (!known || set->defaults.empty() || count <= 0 || GetSize() > 0) return;
  const double* table = set->defaults.data();
  const int defaults = static_cast<int>(set->defaults.size());

  // count includes the two crossover filters: count 12 with a crossover gives bands 0..9, the high
  // pass at 10 and the low pass at 11.
  int bands = crossover ? count - 2 : count;
  for (int b = 0; b < bands; ++b) {
    auto* f = new CFilter;
    Add(f);
    f->SetIndex(b);
    f->SetEQType(eqType);
    f->SetChannel(channel);
    // A set with more bands than defaults keeps the last default for the rest.
    f->SetFreqIndex(static_cast<short>(FreqToIndex(table[b < defaults ? b : defaults - 1])));
    f->CalcFreqHz();
    f->InitQ(0);
  }
  if (!crossover) return;
  for (short type : {kFilterHighPass, kFilterLowPass}) {
    auto* f = new CFilter;
    // The index is the size before Add, so the high pass gets `bands` and the low pass `bands +
    // 1`, the slots GetHighPassFilter and GetLowPassFilter read.
    f->SetIndex(static_cast<int>(GetSize()));
    f->SetEQType(eqType);
    f->SetChannel(channel);
    f->InitType(type);
    f->SetEQBand(FALSE);
    // CFilter::CalcCurve treats a high pass at index 0 and a low pass at 360 as flat, so a new
    // crossover leaves the summed curve unchanged.
    short index = type == kFilterHighPass ? 0 : static_cast<short>(kMaxFreqIndex);
    f->SetCrossoverFreqIndex(index);
    f->CalcCrossoverFreq(index);
    f->CalcCrossoverHandle();
    f->CalcCurve();
    Add(f);
  }
}

void CEQ::SetPlotRect(CRect plot) {
  m_nPlotHeight = plot.Height();
  m_nPlotWidth = plot.Width();
  for (int i = 0; i < g_FreqCount; ++i) {
    // x depends only on the width, so it is computed here once per layout; y waits at the middle
    // until UpdateCurve.
    m_ptCurve[i].x = GridX(i, m_nPlotWidth) + kPlotLeft;
    m_ptCurve[i].y = static_cast<float>(m_nPlotHeight / 2);
  }
  // Each filter re-places its handle and recomputes its response for the new size.
  for (INT_PTR i = 0; i < GetSize(); ++i) GetFilter(static_cast<int>(i))->SetPlotRect(plot);
}

void CEQ::SumResponses(double out[g_FreqCount], int skip) const {
  // Each point is summed in filter order; eight neighbouring points (a cache line of each
  // response) at a time, held in registers, so the sums never go through memory between filters.
  const CFilter* const* filters = reinterpret_cast<const CFilter* const*>(GetData());
  const int n = static_cast<int>(GetSize());
  int i = 0;
  // 361 = 45 × 8 + 1, so the block loop covers points 0..359 and the tail loop point 360.
  for (; i + 8 <= g_FreqCount; i += 8) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
    for (int k = 0; k < n; ++k) {
      if (k == skip) continue;
      const double* r = filters[k]->m_dResponse + i;
      s0 += r[0], s1 += r[1], s2 += r[2], s3 += r[3], s4 += r[4], s5 += r[5], s6 += r[6], s7 += r[7];
    }
    out[i] = s0, out[i + 1] = s1, out[i + 2] = s2, out[i + 3] = s3;
    out[i + 4] = s4, out[i + 5] = s5, out[i + 6] = s6, out[i + 7] = s7;
  }
  for (; i < g_FreqCount; ++i) {
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
      if (k != skip) sum += filters[k]->m_dResponse[i];
    out[i] = sum;
  }
}

void CEQ::UpdateCurve() {
  const int n = static_cast<int>(GetSize());
  // A different filter count drops all kept stamps and sums.
  if (m_nSummedStamps.size() != static_cast<size_t>(n)) {
    m_nSummedStamps.assign(static_cast<size_t>(n), 0);
    m_bSumValid = FALSE;
  }
  int changed = -1, changes = 0;
  for (int k = 0; k < n; ++k) {
    const unsigned stamp = GetFilter(k)->GetResponseStamp();
    if (stamp != m_nSummedStamps[static_cast<size_t>(k)]) {
      m_nSummedStamps[static_cast<size_t>(k)] = stamp;
      changed = k;
      ++changes;
    }
  }
  // More than one changed filter, or no valid sum yet, forces a full sum, and the kept sum of the
  // others no longer belongs to any filter.
  if (!m_bSumValid || changes > 1) {
    SumResponses(m_dSum, -1);
    m_nOthersOf = -1;
  } else if (changes == 1) {
    // Example: the first drag step of band 3 sums every filter but 3 into m_dOthers; later steps
    // of the same drag only add band 3's 361 values.
    if (m_nOthersOf != changed) {
      SumResponses(m_dOthers, changed);
      m_nOthersOf = changed;
    }
    const double* moved = GetFilter(changed)->m_dResponse;
    for (int i = 0; i < g_FreqCount; ++i) m_dSum[i] = m_dOthers[i] + moved[i];
  }
  m_bSumValid = TRUE;
  // y is refreshed even with no change, since the plot height may have changed.
  for (int i = 0; i < g_FreqCount; ++i) m_ptCurve[i].y = GainToY(m_dSum[i], m_nPlotHeight) + kPlotTop;
}

void CEQ::SetBand(const EQBand& band, int index) {
  CFilter* f = GetFilter(index);
  if (!f) return;
  // Set before the type so the filter is treated as an EQ band for its handle and type range.
  f->SetEQBand(TRUE);
  f->InitType(band.Type);
  // Only a frequency index above the grid is corrected; the other words stay as the box sent them.
  f->SetFreqIndex(ClampLoadedFreqIndex(band.FreqIndex));
  // After SetFreqIndex, which clears the off-grid mark; in the other order the loaded word would
  // be lost.
  f->KeepLoadedFreqWord(band.FreqIndex);
  f->SetGainIndex(band.GainIndex);
  f->SetQIndex(band.QIndex);
  f->SetSlopeIndex(band.SlopeIndex);
  // The derived values first, then the handle and the curve once.
  f->CalcGain();
  // Bypass and peak take their Q from the Q table, shelves from the slope table; other types take
  // neither.
  if (band.Type == kFilterBypass || band.Type == kFilterPeak)
    f->CalcQ();
  else if (band.Type == kFilterLowShelf || band.Type == kFilterHighShelf)
    f->CalcSlope();
  f->CalcBandHandle();
  f->CalcCurve();
  // The setters above raised these flags; clearing them keeps a band just read from the box from
  // being sent back.
  f->SetTypeChanged(FALSE);
  f->SetFreqChanged(FALSE);
  f->SetGainChanged(FALSE);
  f->SetQChanged(FALSE);
  f->SetSlopeChanged(FALSE);
}

// For a missing filter `band` is left untouched.
void CEQ::GetBand(EQBand& band, int index) const {
  const CFilter* f = GetFilter(index);
  if (!f) return;
  band.Type = f->GetType();
  band.FreqIndex = f->GetFreqIndex();
  band.GainIndex = f->GetGainIndex();
  band.QIndex = f->GetQIndex();
  band.SlopeIndex = f->GetSlopeIndex();
}

void CEQ::SetCrossover(const EQCrossover& crossover) {
  // Crossover data for a set without one is ignored.
  if (!HasCrossover()) return;
  const struct {
    CFilter* filter;
    short type, index;
  } parts[] = {{GetHighPassFilter(), crossover.HighPassType, crossover.HighPassFreqIndex},
               {GetLowPassFilter(), crossover.LowPassType, crossover.LowPassFreqIndex}};
  for (const auto& p : parts) {
    p.filter->SetEQBand(FALSE);
    // The frequency before the type, whose setter computes the curve: so it is computed once.
    p.filter->SetCrossoverFreqIndex(ClampLoadedFreqIndex(p.index));
    p.filter->SetCrossoverType(p.type);
    p.filter->CalcCrossoverHandle();
    p.filter->CalcCurve();
    // As in SetBand, the setters' flags are cleared so loaded values are not sent back.
    p.filter->SetCrossoverTypeChanged(FALSE);
    p.filter->SetCrossoverFreqChanged(FALSE);
  }
}

void CEQ::GetCrossover(EQCrossover& crossover) const {
  if (!HasCrossover()) return;
  const CFilter* hp = GetHighPassFilter();
  const CFilter* lp = GetLowPassFilter();
  crossover.HighPassType = hp->GetCrossoverType();
  crossover.HighPassFreqIndex = hp->GetCrossoverFreqIndex();
  crossover.LowPassType = lp->GetCrossoverType();
  crossover.LowPassFreqIndex = lp->GetCrossoverFreqIndex();
}

void CEQ::SetFilterChanged(BOOL changed, int index) {
  if (CFilter* f = GetFilter(index)) f->SetAllChanged(changed);
}

void CEQ::CopyFrom(const CEQ& src) {
  // The shape is compared by filter count only.
  if (src.GetSize() != GetSize()) {
    TRACE("CEQ::CopyFrom: band sets of different shapes (%d, %d)\n", static_cast<int>(src.GetSize()),
          static_cast<int>(GetSize()));
    return;
  }
  for (INT_PTR i = 0; i < GetSize(); ++i)
    GetFilter(static_cast<int>(i))->CopyFrom(*src.GetFilter(static_cast<int>(i)));
}

// No count is written, so loading needs a set already built with the same number of filters.
void CEQ::Serialize(CArchive& ar) {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetFilter(static_cast<int>(i))->Serialize(ar);
}
