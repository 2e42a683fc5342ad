/*
 * Generic module behaviour: a module object holds one channel's parameter values, their change
 * flags and its band sets, and moves them between an image array, the shared g_ParamImage and a
 * file archive. The constructor maps each word of the channel block to a parameter, a band word or
 * a crossover word. The change scan walks that map in word order and returns one flagged word per
 * call, clearing its flag. Files hold the parameters in record order and then each band set;
 * CheckRecord reads the same layout to test it or bring it into range.
 */
#include "model/audiomodule.h"

#include "model/datadefine.h"
#include "model/paramimage.h"
#include "platform/io/archive.h"

// ---- CModuleCurve -------------------------------------------------------------------------

namespace {
CFilter* FilterAt(const CEQ& eq, int i) { return static_cast<CFilter*>(eq.GetAt(i)); }
}  // namespace

// The channel block starts at base + wordsPerChannel × channel, for example 221 + 115 = 336 for
// mic channel 1. Crossover is -1 for a set without one.
EQImageLayout BandSetLayout(const ModuleShape& shape, int set, int channel) {
  const BandSetShape& s = shape.sets[set];
  return {shape.base + shape.wordsPerChannel * channel, s.firstBandWord, s.bandStride,
          s.crossover ? s.crossoverWord : -1};
}

CModuleCurve::CModuleCurve() {
  for (EQCurvePoint& p : m_ptCurve) p = {0.0f, 0.0f};
}

// Points start at each grid x and the plot's vertical middle, before the band set recomputes the
// curve.
void CModuleCurve::SetPlotRect(const CRect& rect) {
  m_nPlotHeight = rect.Height();
  m_nPlotWidth = rect.Width();
  for (int i = 0; i < g_FreqCount; ++i) {
    m_ptCurve[i].x = GridX(i, m_nPlotWidth) + kPlotLeft;
    m_ptCurve[i].y = static_cast<float>(m_nPlotHeight / 2);
  }
  m_EQ.SetPlotRect(rect);
  UpdateCurve();
}

int CModuleCurve::CalcZeroLine() {
  m_nZeroLine = static_cast<int>(GainToY(0.0, m_nPlotHeight) + kPlotTop);
  return m_nZeroLine;
}

// If the exact zero is at 120.6 and the zero line at 120, a band-set point at 100.6 lands at
// 100.0.
void CModuleCurve::UpdateCurve() {
  const int zero = CalcZeroLine();
  m_EQ.UpdateCurve();
  // Shift the band set's curve so that 0 dB falls on the whole-pixel zero line.
  const float exactZero = GainToY(0.0, m_nPlotHeight) + kPlotTop;
  for (int i = 0; i < g_FreqCount; ++i) m_ptCurve[i].y = zero + (m_EQ.m_ptCurve[i].y - exactZero);
}

// ---- CAudioModule -------------------------------------------------------------------------

CAudioModule::CAudioModule(const ModuleShape& shape) : m_shape(shape) {
  // Slot map of the channel block, walked by the scan in word order.
  auto slot = [](WordSlot::Kind kind, int a, int b, int c) {
    return WordSlot{kind, static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c)};
  };
  // Sized to one channel. Later assignments win, so a word claimed by both a parameter and a band
  // ends as a band slot.
  m_wordMap.assign(static_cast<size_t>(shape.wordsPerChannel), WordSlot{});
  // Parameter slots hold the index p; band slots hold set, band and word; crossover slots hold set
  // and word.
  for (int p = 0; p < shape.paramCount; ++p)
    m_wordMap[shape.params[p].word] = slot(WordSlot::kParam, p, 0, 0);
  for (int s = 0; s < shape.setCount; ++s) {
    const BandSetShape& set = shape.sets[s];
    EQImageLayout layout = BandSetLayout(shape, s, 0);
    layout.block = 0;  // offsets inside the channel block
    for (int b = 0; b < set.BandCount(); ++b)
      for (int k = 0; k < kEQBandWords; ++k)
        m_wordMap[layout.BandWord(b, k)] = slot(WordSlot::kBand, s, b, k);
    if (set.crossover)
      for (int j = 0; j < kEQCrossoverWords; ++j)
        m_wordMap[layout.CrossoverWord(j)] = slot(WordSlot::kCrossover, s, j, 0);
  }
}

void CAudioModule::SetParam(int p, short value) {
  m_nParam[p] = value;
  g_ParamImage[GetBlock() + m_shape.params[p].word] = value;
  SetParamChanged(p, TRUE);
}

// Also sets every filter's flags in every band set; NoteChangeMark runs only when raising.
void CAudioModule::SetAllChanged(BOOL value) {
  for (int p = 0; p < m_shape.paramCount; ++p) m_bChanged[p] = value;
  if (value) NoteChangeMark();
  for (int s = 0; s < m_nSets; ++s) {
    CEQ& eq = m_pSets[s]->m_EQ;
    for (int i = 0; i < static_cast<int>(eq.GetSize()); ++i) eq.SetFilterChanged(value, i);
  }
}

void CAudioModule::LoadParams(const short* image) {
  const int block = GetBlock();
  for (int p = 0; p < m_shape.paramCount; ++p) m_nParam[p] = image[block + m_shape.params[p].word];
}

void CAudioModule::StoreParams(short* image) const {
  const int block = GetBlock();
  for (int p = 0; p < m_shape.paramCount; ++p) image[block + m_shape.params[p].word] = m_nParam[p];
}

// With laterChannelsBandsOnly, every channel reads and writes its crossover in channel 0's block,
// so the channels share one crossover.
int CAudioModule::CrossoverChannel() const { return m_shape.laterChannelsBandsOnly ? 0 : m_nChannel; }

// Each band is five words: type, frequency, gain, Q, slope. The crossover is four: high-pass type
// and frequency, then low-pass type and frequency.
void CAudioModule::LoadBandSets(const short* image) {
  for (int s = 0; s < m_nSets; ++s) {
    CEQ& eq = m_pSets[s]->m_EQ;
    const EQImageLayout layout = BandSetLayout(m_shape, s, m_nChannel);
    for (int b = 0; b < m_shape.sets[s].BandCount(); ++b) {
      const short* w = image + layout.BandWord(b, 0);
      eq.SetBand(EQBand{w[0], w[1], w[2], w[3], w[4]}, b);
    }
    if (layout.crossover < 0) continue;
    const short* w = image + BandSetLayout(m_shape, s, CrossoverChannel()).CrossoverWord(0);
    eq.SetCrossover(EQCrossover{w[0], w[1], w[2], w[3]});
  }
}

void CAudioModule::StoreBandSets(short* image) {
  for (int s = 0; s < m_nSets; ++s) {
    CEQ& eq = m_pSets[s]->m_EQ;
    const EQImageLayout layout = BandSetLayout(m_shape, s, m_nChannel);
    for (int b = 0; b < m_shape.sets[s].BandCount(); ++b) {
      EQBand band{};
      eq.GetBand(band, b);
      short* w = image + layout.BandWord(b, 0);
      w[0] = band.Type;
      w[1] = band.FreqIndex;
      w[2] = band.GainIndex;
      w[3] = band.QIndex;
      w[4] = band.SlopeIndex;
    }
    if (layout.crossover < 0) continue;
    EQCrossover cross{};
    eq.GetCrossover(cross);
    short* w = image + BandSetLayout(m_shape, s, CrossoverChannel()).CrossoverWord(0);
    w[0] = cross.HighPassType;
    w[1] = cross.HighPassFreqIndex;
    w[2] = cross.LowPassType;
    w[3] = cross.LowPassFreqIndex;
  }
}

void CAudioModule::LoadFromImage(const short* image) {
  LoadParams(image);
  LoadBandSets(image);
}

void CAudioModule::StoreToImage(short* image) {
  StoreParams(image);
  StoreBandSets(image);
}

void CAudioModule::BuildBandSet(int set, int channel) {
  const BandSetShape& shape = m_shape.sets[set];
  m_pSets[set]->m_EQ.CreateFilters(shape.kind, channel, shape.filterCount, shape.crossover, 5, 0);
}

BOOL CAudioModule::TakeWord(ScanWrite& out, int param, WORD value) const {
  out.kind = ScanWrite::kWord;
  out.a = GetModuleNumber();
  out.b = param;
  out.value = value;
  return TRUE;
}

// The first word with a raised flag wins and its flag is cleared; when nothing is raised it
// returns FALSE. bandsOnly skips parameter and crossover words, and bandParamBase is subtracted
// only from band words' offsets. A parameter with its lowByteMask bit set sends only its low byte,
// so -1 goes out as 0x00FF.
BOOL CAudioModule::TakeInWordOrder(ScanWrite& out, BOOL bandsOnly, int bandParamBase) {
  const int block = GetBlock();
  for (int w = 0; w < m_shape.wordsPerChannel; ++w) {
    const WordSlot& slot = m_wordMap[w];
    switch (slot.kind) {
      case WordSlot::kParam: {
        const int p = slot.a;
        if (bandsOnly || !m_bChanged[m_shape.params[p].flag]) break;
        m_bChanged[m_shape.params[p].flag] = FALSE;
        WORD value = static_cast<WORD>(m_nParam[p]);
        if (m_shape.lowByteMask & (1u << p)) value &= 0xFF;
        return TakeWord(out, w, value);
      }
      case WordSlot::kBand: {
        if (!TakeBandFlag(slot.a, slot.b, slot.c)) break;
        out.kind = ScanWrite::kWord;
        out.a = GetModuleNumber();
        out.b = w - bandParamBase;
        // Band values come from g_ParamImage, not from the filter, so the image must already hold
        // them.
        out.value = static_cast<WORD>(g_ParamImage[block + w]);
        return TRUE;
      }
      case WordSlot::kCrossover: {
        if (bandsOnly) break;
        const CEQ& eq = m_pSets[slot.a]->m_EQ;
        // Crossover words 0 and 1 sit on the second-last filter and words 2 and 3 on the last.
        // Even words use the type flag, odd ones the frequency flag.
        CFilter* f = FilterAt(eq, static_cast<int>(eq.GetSize()) - (slot.b < 2 ? 2 : 1));
        if (slot.b % 2 == 0) {
          if (!f->IsCrossoverTypeChanged()) break;
          f->SetCrossoverTypeChanged(FALSE);
        } else {
          if (!f->IsCrossoverFreqChanged()) break;
          f->SetCrossoverFreqChanged(FALSE);
        }
        return TakeWord(out, w, static_cast<WORD>(g_ParamImage[block + w]));
      }
      default:
        break;
    }
  }
  return FALSE;
}

// Tests and clears one flag of the band's filter: k 0 is type, 1 frequency, 2 gain, 3 Q, any other
// slope.
BOOL CAudioModule::TakeBandFlag(int set, int band, int k) {
  CFilter* f = FilterAt(m_pSets[set]->m_EQ, band);
  switch (k) {
    case 0:
      if (!f->IsTypeChanged()) return FALSE;
      f->SetTypeChanged(FALSE);
      return TRUE;
    case 1:
      if (!f->IsFreqChanged()) return FALSE;
      f->SetFreqChanged(FALSE);
      return TRUE;
    case 2:
      if (!f->IsGainChanged()) return FALSE;
      f->SetGainChanged(FALSE);
      return TRUE;
    case 3:
      if (!f->IsQChanged()) return FALSE;
      f->SetQChanged(FALSE);
      return TRUE;
    default:
      if (!f->IsSlopeChanged()) return FALSE;
      f->SetSlopeChanged(FALSE);
      return TRUE;
  }
}

BOOL CAudioModule::TakeChanged(ScanWrite& out) { return TakeInWordOrder(out, FALSE, 0); }

// File position i holds parameter recordOrder[i], or parameter i when there is no order. With the
// echo's order, the second file word is DirectLevel.
void CAudioModule::SerializeParams(CArchive& ar) {
  for (int i = 0; i < m_shape.paramCount; ++i) {
    const int p = m_shape.recordOrder ? m_shape.recordOrder[i] : i;
    if (ar.IsStoring())
      ar << m_nParam[p];
    else
      ar >> m_nParam[p];
  }
}

void CAudioModule::SerializeBandSets(CArchive& ar) {
  for (int s = 0; s < m_nSets; ++s) m_pSets[s]->m_EQ.Serialize(ar);
}

WordRange CAudioModule::GetRecordWordRange(int i) const {
  return m_shape.ranges[m_shape.recordOrder ? m_shape.recordOrder[i] : i];
}

// Reads one whole record in Serialize's layout, parameters and then every filter of every set,
// even after a word fails, so in ends at the next record. Returns whether every word was loadable.
// When out is given, it writes each word brought into range; this module's values are left
// untouched either way.
BOOL CAudioModule::CheckRecord(CArchive& in, CArchive* out) {
  BOOL held = TRUE;
  for (int i = 0; i < GetRecordWordCount(); ++i) {
    short word = 0;
    in >> word;
    const WordRange range = GetRecordWordRange(i);
    held = held && range.Holds(word);
    if (out) *out << range.Clamp(word);
  }
  for (int s = 0; s < m_nSets; ++s) {
    const int filters = static_cast<int>(m_pSets[s]->m_EQ.GetSize());
    for (int f = 0; f < filters; ++f) {
      CFilter record;
      record.ReadRecord(in);
      held = held && record.IsLoadableRecord();
      if (!out) continue;
      record.BringRecordIntoRange();
      record.WriteRecord(*out);
    }
  }
  return held;
}

// CheckRecord reads in this same order: record words first, then each band set.
void CAudioModule::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  SerializeParams(ar);
  SerializeBandSets(ar);
}

// ---- CAudioEQModule -----------------------------------------------------------------------

CFilter* CAudioEQModule::GetFilter(int i) const { return FilterAt(m_Curve.m_EQ, i); }

int CAudioEQModule::GetFilterCount() const { return static_cast<int>(m_Curve.m_EQ.GetSize()); }
