/*
 * Models one filter of a band set, either an EQ band (bypass, peak, low or high shelf) or a
 * crossover high or low pass, held as the box's index words plus the Hz, dB and Q derived from
 * them. Each setter stores its word, mirrors it into g_ParamImage at the place EQImageLayout gives
 * for this EQ type, channel and band, and raises a changed flag for sending. The Calc and Update
 * methods turn words into values, place the drag handle and recompute the response; CalcCurve
 * skips the work when its inputs are unchanged and otherwise bumps the stamp CEQ::UpdateCurve
 * watches. Drags turn mouse points into grid indexes; Serialize checks a whole record in a scratch
 * filter before copying it in.
 */
#include "model/filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/audiosoundenhancedata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/viewtable.h"
#include "platform/core/trace.h"
#include "platform/io/archive.h"

IMPLEMENT_SERIAL(CFilter, CObject, 1)

namespace {

// Float to int toward zero, without the undefined behaviour of NaN or out-of-range values.
int Trunc(double v) {
  // Only NaN compares unequal to itself.
  if (!(v == v)) return 0;
  // The bounds are tested before the cast, since casting an out-of-range double to int is
  // undefined.
  if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Family and order codes of crossover slope types 1..12.
constexpr short kCrossoverFamily[kCrossoverTypeCount] = {0, 0, 1, 1, 2, 1, 2, 1, 2, 0, 1, 2, 0};
// Both tables are indexed by crossover type; TakeCrossoverCodes reads only types from 1 up, so
// entry 0 is never used.
constexpr short kCrossoverOrderCode[kCrossoverTypeCount] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13};

// Image word of a user EQ limit row's highest gain (or, one parameter on, its deepest cut).
int UserLimitWord(int row, bool cut) {
  using Limits = CAudioSoundEnhanceData;
  // Each limit row has two parameters, highest gain then deepest cut: row 2's cut is parameter
  // kMusicBassMaxGain + 5.
  const int param = Limits::kMusicBassMaxGain + 2 * row + (cut ? 1 : 0);
  return Limits::kShape.base + Limits::kParams[param].word;
}

}  // namespace

CFilter::CFilter() {}

// ---- Image words and flags

void CFilter::WriteBandWord(int k, short value) {
  // k picks the word inside the band's record: 0 type, 1 frequency, 2 gain, 3 Q, 4 slope, as the
  // setters below pass it. Without a layout, or outside the image, nothing is written.
  EQImageLayout layout;
  if (!GetEQImageLayout(m_nEQType, m_nChannel, layout)) return;
  const int word = layout.BandWord(m_nIndex, k);
  if (word >= 0 && word < kParamImageWords) g_ParamImage[word] = value;
}

void CFilter::WriteCrossoverWord(int j, short value) {
  EQImageLayout layout;
  // j: 0 high-pass type, 1 high-pass frequency, 2 low-pass type, 3 low-pass frequency.
  if (!GetEQImageLayout(m_nEQType, m_nChannel, layout) || layout.crossover < 0) return;
  const int word = layout.CrossoverWord(j);
  if (word >= 0 && word < kParamImageWords) g_ParamImage[word] = value;
}

// Mic B follows mic A while the two are linked on the mic route; its own edits must not go out.
BOOL CFilter::MicLinkHoldsFlag(int shownRoute) const {
  // All four must hold: the mic route is shown, this is a mic filter, it is on channel 1, and
  // g_MicLink is 1.
  return shownRoute == kRouteMic && m_nEQType == kRouteMic && m_nChannel == 1 && g_MicLink == 1;
}

void CFilter::SetType(short type) {
  // m_bFlat follows the type here; CalcGain later sets it from the gain instead.
  if (type >= kFilterBypass && type <= kFilterHighShelf) {
    m_nType = type;
    m_bFlat = type == kFilterBypass;
  }
  WriteBandWord(0, type);
  SetChangeFlag(m_bTypeChanged, TRUE);
  CalcCurve();
}

void CFilter::SetFreqIndex(short index, int shownRoute) {
  m_nFreqIndex = index;
  // A newly set index replaces any off-grid word a load kept.
  m_bFreqWordOffGrid = FALSE;
  WriteBandWord(1, index);
  SetChangeFlag(m_bFreqChanged, !MicLinkHoldsFlag(shownRoute));
}

void CFilter::KeepLoadedFreqWord(short word) {
  m_nFreqWord = word;
  // Example: the box sends frequency word 400, SetBand stores index 360 and keeps 400 here with
  // the off-grid mark set.
  m_bFreqWordOffGrid = word != m_nFreqIndex;
}

void CFilter::SetGainIndex(short index, int shownRoute) {
  m_nGainIndex = index;
  WriteBandWord(2, index);
  SetChangeFlag(m_bGainChanged, !MicLinkHoldsFlag(shownRoute));
}

void CFilter::SetQIndex(short index) {
  m_nQIndex = index;
  WriteBandWord(3, index);
  SetChangeFlag(m_bQChanged, TRUE);
}

void CFilter::SetSlopeIndex(short index) {
  m_nSlopeIndex = index;
  WriteBandWord(4, index);
  SetChangeFlag(m_bSlopeChanged, TRUE);
}

void CFilter::SetCrossoverType(short type) {
  m_nCrossoverType = type;
  WriteCrossoverWord(m_nType == kFilterHighPass ? 0 : 2, type);
  SetChangeFlag(m_bCrossoverTypeChanged, TRUE);
  // Type 0 means no slope, so the filter is flat; TakeCrossoverCodes leaves the family and order
  // codes as they were for type 0.
  m_bFlat = type == 0;
  TakeCrossoverCodes(type);
  CalcCurve();
}

void CFilter::TakeCrossoverCodes(short type) {
  if (type >= 1 && type < kCrossoverTypeCount) {
    m_nCrossoverFamily = kCrossoverFamily[type];
    m_nCrossoverOrder = kCrossoverOrderCode[type];
  }
}

void CFilter::SetCrossoverFreqIndex(short index) {
  m_nCrossoverFreqIndex = index;
  WriteCrossoverWord(m_nType == kFilterHighPass ? 1 : 3, index);
  SetChangeFlag(m_bCrossoverFreqChanged, TRUE);
}

void CFilter::SetAllChanged(BOOL b) {
  // The flags are assigned directly; NoteChangeMark runs only when they are being set.
  m_bTypeChanged = m_bFreqChanged = m_bGainChanged = m_bQChanged = m_bSlopeChanged = b;
  m_bCrossoverTypeChanged = m_bCrossoverFreqChanged = b;
  if (b) NoteChangeMark();
}

// ---- Derived values and updates

double CFilter::CalcFreqHz() { return m_dFreq = GridFreq(m_nFreqIndex); }
// The clamp lets any stored word, even one from a file, index the table.
double CFilter::CalcQ() { return m_dQ = g_QTable[ClampQIndex(m_nQIndex)]; }
// The argument is not used.
double CFilter::InitQ(int) { return CalcQ(); }
// Shelves keep their slope in m_dQ, so the curve reads slope and Q from the same input.
double CFilter::CalcSlope() { return m_dQ = g_SlopeTable[ClampSlopeIndex(m_nSlopeIndex)]; }

double CFilter::CalcGain() {
  m_dGain = GainIndexToDB(m_nGainIndex);
  // Index 120 gives 0 dB, and the band counts as flat.
  m_bFlat = m_dGain == 0.0;
  return m_dGain;
}
double CFilter::CalcCrossoverFreq(short index) { return m_dCrossoverFreq = GridFreq(index); }

void CFilter::UpdateType() { CalcCurve(); }

void CFilter::UpdateGain() {
  CalcGain();
  // A crossover handle stays on the 0 dB line, so only a band handle follows the gain.
  if (m_bEQBand) CalcBandHandle();
  CalcCurve();
}

void CFilter::UpdateFreq() {
  CalcHandle();
  CalcCurve();
}

void CFilter::UpdateQ() {
  CalcQ();
  CalcCurve();
}

void CFilter::UpdateSlope() {
  CalcSlope();
  CalcCurve();
}

void CFilter::UpdateHighPassFreq() {
  CalcCrossoverHandle();
  CalcCurve();
}

void CFilter::UpdateLowPassFreq() {
  CalcCrossoverHandle();
  CalcCurve();
}

// ---- Geometry

void CFilter::CalcHandle() {
  if (m_bEQBand)
    CalcBandHandle();
  else
    CalcCrossoverHandle();
}

void CFilter::SetPlotRect(const CRect& plot) {
  m_nPlotWidth = plot.Width();
  m_nPlotHeight = plot.Height();
  CalcHandle();
  CalcCurve();
}

// The upper limits are applied before the lower ones, so on a plot smaller than the marker it
// lands at 0.
void CFilter::PlaceHandle(int x0, int y0) {
  // The whole marker stays on the plot, also for the first and last frequencies and the gain
  // limits; the far values are compared without adding to them (they saturate at the ends of int).
  const int w = m_nPlotWidth, h = m_nPlotHeight;
  if (x0 > w - kHandleSize) x0 = w - kHandleSize;
  if (y0 > h - kHandleSize) y0 = h - kHandleSize;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  m_rcHandle.SetRect(x0 + kPlotLeft, y0 + kPlotTop, x0 + kPlotLeft + kHandleSize,
                     y0 + kPlotTop + kHandleSize);
}

void CFilter::CalcBandHandle() {
  PlaceHandle(Trunc(GridX(m_nFreqIndex, m_nPlotWidth) - 8.0f), Trunc(GainToY(m_dGain, m_nPlotHeight) - 8.0f));
}

void CFilter::CalcCrossoverHandle() {
  // A crossover handle always sits on the 0 dB line, a third of the way down: at height 360 its
  // top is 120 − 8.
  PlaceHandle(Trunc(GridX(m_nCrossoverFreqIndex, m_nPlotWidth) - 8.0f), Trunc(GainToY(0, m_nPlotHeight)) - 8);
}

CFilter::CurveInputs CFilter::CurrentCurveInputs() const {
  return {m_nType, m_nFreqIndex, m_nCrossoverFreqIndex, m_nCrossoverOrder, m_bFlat, m_dQ, m_dGain};
}

void CFilter::CalcCurve() {
  const CurveInputs inputs = CurrentCurveInputs();
  // With identical inputs and a valid response nothing is recomputed and the stamp stays, so CEQ
  // sees no change.
  if (m_bResponseValid && inputs == m_curveInputs) return;
  switch (m_nType) {
    case kFilterBypass:
      SetFlatResponse();
      break;
    case kFilterPeak:
      CalcPeakCurve();
      break;
    case kFilterLowShelf:
    case kFilterHighShelf:
      CalcShelfCurve();
      break;
    case kFilterHighPass:
      // A high pass at the bottom of the grid, or with type 0, passes everything; likewise a low
      // pass at the top.
      if (m_bFlat || m_nCrossoverFreqIndex <= 0)
        SetFlatResponse();
      else
        CalcHighPassCurve();
      break;
    case kFilterLowPass:
      if (m_bFlat || m_nCrossoverFreqIndex >= kMaxFreqIndex)
        SetFlatResponse();
      else
        CalcLowPassCurve();
      break;
    default:
      break;
  }
  m_curveInputs = inputs;
  m_bResponseValid = true;
  // CEQ::UpdateCurve compares this stamp with the one it last summed.
  ++m_nResponseStamp;
}

// ---- Editing

void CFilter::BeginDrag(CPoint pt) { m_ptDragOffset = pt - m_rcHandle.CenterPoint(); }

int CFilter::FindFreqIndex() {
  // NaN also fails the test and gives index 0.
  if (!(m_dFreq <= g_FreqTable[kMaxFreqIndex])) {
    // Only a damaged record could hold such a frequency, and loading refuses those.
    TRACE("CFilter: frequency %f outside the grid\n", m_dFreq);
    return 0;
  }
  return FreqToIndex(m_dFreq);
}

BOOL CFilter::DragBand(CPoint pt, int shownRoute) {
  if (m_nType == kFilterHighPass || m_nType == kFilterLowPass) return FALSE;
  // The offset taken in BeginDrag keeps the handle from jumping to the pointer.
  CPoint p = pt - m_ptDragOffset;
  int x = p.x - kPlotLeft, y = p.y - kPlotTop;
  x = std::clamp(x, 0, std::max(m_nPlotWidth, 0));
  y = std::clamp(y, 0, std::max(m_nPlotHeight, 0));

  // The stored indexes are the truth: the frequency and gain values are only refreshed by drags.
  int oldFreq = m_nFreqIndex;
  // A flat band counts as the 0 dB index when the old and new gains are compared.
  int oldGain = m_bFlat ? kFlatGainIndex : m_nGainIndex;

  m_dFreq = XToFreq(x, m_nPlotWidth);
  m_dGain = YToGain(y, m_nPlotHeight);

  // User music band n uses limit row n, user mic band n row 3 + n (mic band 1 is row 4); any other
  // route has no row.
  int row = shownRoute == kRouteUserMusic ? m_nIndex : (shownRoute == kRouteUserMic ? 3 + m_nIndex : -1);
  if ((shownRoute == kRouteUserMusic || shownRoute == kRouteUserMic) && row >= 0 &&
      row < CAudioSoundEnhanceData::kRows) {
    const WordRange limits = CAudioSoundEnhanceData::GainBounds(g_ParamImage[UserLimitWord(row, false)],
                                                                g_ParamImage[UserLimitWord(row, true)]);
    // The limits are gain indexes, turned into dB by the same formula as GainIndexToDB: index 150
    // gives 6 dB.
    float upper = limits.hi * 0.2f - 24.0f;
    float lower = limits.lo * 0.2f - 24.0f;
    if (m_dGain > upper)
      m_dGain = upper;
    else if (m_dGain < lower)
      m_dGain = lower;
  } else {
    // Without a limit row the plot's full span, +12 to −24 dB, applies.
    if (m_dGain > 12.0)
      m_dGain = 12.0;
    else if (m_dGain < -24.0)
      m_dGain = -24.0;
  }
  m_bFlat = m_dGain == 0.0;

  int newFreq = FindFreqIndex();
  // Rounded half up: 2.47 dB gives 26.47 / 0.2 + 0.5 = 132.85, index 132, which shows as 2.4 dB.
  int newGain = m_bFlat ? kFlatGainIndex : Trunc((m_dGain + 24.0) / 0.2 + 0.5);
  SetFreqIndex(static_cast<short>(newFreq), shownRoute);
  SetGainIndex(static_cast<short>(newGain), shownRoute);
  // A point on the top edge counts as a change even when both indexes stay the same.
  BOOL changed = newFreq != oldFreq || newGain != oldGain || y == 0;

  // The shown values snap to the stored indexes, so the handle and curve match what the box
  // receives.
  m_dFreq = g_FreqTable[newFreq];
  m_dGain = GainIndexToDB(newGain);
  CalcBandHandle();
  CalcCurve();
  return changed;
}

BOOL CFilter::DragCrossover(CPoint pt) {
  CPoint p = pt - m_ptDragOffset;
  int x = p.x - kPlotLeft;
  // Within five pixels of the left edge the crossover goes to index 0 and reports a change on
  // every step.
  if (x <= 5) {
    CalcCrossoverFreq(0);
    SetCrossoverFreqIndex(0);
    SetFlatResponse();
    CalcCrossoverHandle();
    CalcCurve();
    return TRUE;
  }
  x = std::min(x, m_nPlotWidth);
  // XToFreq returns whole Hz, which FreqToIndex then snaps to the nearest grid entry.
  int newIndex = FreqToIndex(XToFreq(x, m_nPlotWidth));
  // The same index writes no word and raises no flag.
  if (newIndex == m_nCrossoverFreqIndex) return FALSE;
  CalcCrossoverFreq(static_cast<short>(newIndex));
  SetCrossoverFreqIndex(static_cast<short>(newIndex));
  CalcCrossoverHandle();
  CalcCurve();
  return TRUE;
}

CString CFilter::GetTipText() {
  if (m_bEQBand) {
    // The Q and the frequency come from the stored words through the tables, not from m_dQ or
    // m_dFreq.
    double q = (m_nType == kFilterLowShelf || m_nType == kFilterHighShelf)
                   ? g_SlopeTable[ClampSlopeIndex(m_nSlopeIndex)]
                   : g_QTable[ClampQIndex(m_nQIndex)];
    m_strTip.Format("EQ%d\nFre:%0.1fHz\nQ:%.2f\nGain:%.1fdB", m_nIndex + 1, GridFreq(m_nFreqIndex), q,
                    m_dGain);
  } else {
    m_strTip.Format("%s:%0.1fHz", m_nType == kFilterHighPass ? "HPF" : "LPF",
                    GridFreq(m_nCrossoverFreqIndex));
  }
  return m_strTip;
}

// ---- Persistence and copying

namespace {

BOOL InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }  // FALSE for NaN

// The doubles a record can hold: frequencies from the grid (or the drag's 20 Hz and the 19.7 Hz of a
// new filter), Q values from the two tables, and the gain any 16-bit gain index stands for.
constexpr double kLowestRecordHz = 19.7;
constexpr double kLowestRecordQ = 0.4;
// The gains of words −32768 and 32767: −6577.6 and 6529.4 dB.
constexpr double kLowestRecordGain = -32768 * 0.2 - 24.0;
constexpr double kHighestRecordGain = 32767 * 0.2 - 24.0;

}  // namespace

// The index words of a record and the values each may hold; the type's range depends on the kind.
struct CFilter::IndexField {
  // A pointer to member, so one loop can test and clamp all six words.
  short CFilter::*field;
  WordRange range;
};
const CFilter::IndexField CFilter::kIndexFields[] = {
    {&CFilter::m_nFreqIndex, kFreqIndexRange},
    {&CFilter::m_nGainIndex, kGainIndexRange},
    {&CFilter::m_nQIndex, kQIndexRange},
    {&CFilter::m_nSlopeIndex, kSlopeIndexRange},
    {&CFilter::m_nCrossoverType, kCrossoverTypeRange},
    {&CFilter::m_nCrossoverFreqIndex, kFreqIndexRange},
};

WordRange CFilter::TypeRange() const {
  // Only the type's range depends on the kind; the six index words have one range each.
  return m_bEQBand ? WordRange{kFilterBypass, kFilterHighShelf} : WordRange{kFilterHighPass, kFilterLowPass};
}

void CFilter::ReadRecord(CArchive& ar) {
  // The field order must match WriteRecord exactly; the archive carries no names or count.
  ar >> m_bEQBand >> m_nType >> m_nFreqIndex >> m_nGainIndex >> m_nQIndex >> m_nSlopeIndex;
  // A record carries no loaded word, so nothing read from it is off the grid.
  m_bFreqWordOffGrid = FALSE;
  ar >> m_dFreq >> m_dQ >> m_dGain >> m_nReserved1;
  ar >> m_nCrossoverType >> m_nCrossoverFreqIndex >> m_nCrossoverFamily >> m_nCrossoverOrder >> m_nReserved2;
  ar >> m_dCrossoverFreq >> m_nReserved3 >> m_nReserved4 >> m_bFlat;
}

void CFilter::WriteRecord(CArchive& ar) const {
  ar << m_bEQBand << m_nType << m_nFreqIndex << m_nGainIndex << m_nQIndex << m_nSlopeIndex;
  ar << m_dFreq << m_dQ << m_dGain << m_nReserved1;
  ar << m_nCrossoverType << m_nCrossoverFreqIndex << m_nCrossoverFamily << m_nCrossoverOrder << m_nReserved2;
  ar << m_dCrossoverFreq << m_nReserved3 << m_nReserved4 << m_bFlat;
}

BOOL CFilter::IsLoadableRecord() const {
  // The BOOL must be exactly 0 or 1 before TypeRange can rely on it.
  if ((m_bEQBand != TRUE && m_bEQBand != FALSE) || !TypeRange().Holds(m_nType)) return FALSE;
  for (const IndexField& f : kIndexFields)
    if (!f.range.Holds(this->*f.field)) return FALSE;
  const double maxHz = g_FreqTable[kMaxFreqIndex];
  // An order code that CrossoverOrder turns into 0 makes the record unloadable, as does any double
  // out of its range.
  return CrossoverOrder(m_nCrossoverOrder) != 0 && InRange(m_dFreq, kLowestRecordHz, maxHz) &&
         InRange(m_dQ, kLowestRecordQ, double{g_QTable[kMaxQIndex]}) &&
         InRange(m_dGain, kLowestRecordGain, kHighestRecordGain) &&
         InRange(m_dCrossoverFreq, kLowestRecordHz, maxHz);
}

BOOL CFilter::BringRecordIntoRange() {
  BOOL moved = FALSE;
  if (m_bEQBand != TRUE && m_bEQBand != FALSE) {
    // A non-boolean kind is rebuilt from the type: types below the high pass are EQ bands.
    m_bEQBand = m_nType < kFilterHighPass;
    moved = TRUE;
  }
  const WordRange type = TypeRange();
  if (!type.Holds(m_nType)) {
    m_nType = type.Clamp(m_nType);
    moved = TRUE;
  }
  for (const IndexField& f : kIndexFields) {
    if (f.range.Holds(this->*f.field)) continue;
    this->*f.field = f.range.Clamp(this->*f.field);
    moved = TRUE;
  }
  // The values that follow from the words, as loading them from the box computes them; also
  // for doubles that no setter produces.
  if (moved || !IsLoadableRecord()) {
    CalcFreqHz();
    CalcGain();
    if (m_nType == kFilterLowShelf || m_nType == kFilterHighShelf)
      CalcSlope();
    else
      CalcQ();
    CalcCrossoverFreq(m_nCrossoverFreqIndex);
    TakeCrossoverCodes(m_nCrossoverType);
    // Order codes CrossoverOrder does not accept are stored as 0.
    if (CrossoverOrder(m_nCrossoverOrder) == 0) m_nCrossoverOrder = 0;
    if (!m_bEQBand) m_bFlat = m_nCrossoverType == 0;
    moved = TRUE;
  }
  return moved;
}

void CFilter::TakeShownValuesFromWords() {
  if (m_bEQBand) {
    // The record's own gain double is replaced by the value of its gain word; Q or slope likewise
    // come from the tables.
    m_dGain = GainIndexToDB(m_nGainIndex);
    if (m_nType == kFilterPeak)
      CalcQ();
    else if (m_nType == kFilterLowShelf || m_nType == kFilterHighShelf)
      CalcSlope();
  } else {
    m_bFlat = m_nCrossoverType == 0;
    TakeCrossoverCodes(m_nCrossoverType);
  }
}

void CFilter::Serialize(CArchive& ar) {
  // Saving a file changes nothing: an edit the box has not been sent yet stays marked for it.
  if (ar.IsStoring()) {
    WriteRecord(ar);
    return;
  }
  // Every field is checked first, so a damaged file can never steer a table lookup or the maths.
  CFilter r;
  r.ReadRecord(ar);
  if (!r.IsLoadableRecord()) AfxThrowArchiveException(CArchiveException::genericException);
  r.TakeShownValuesFromWords();
  CopyFrom(r);
  // CopyFrom sets every other record field.
  m_nReserved2 = r.m_nReserved2;  // the one record field that copying leaves alone
  // Loading assigns members directly, so no image word is written, and the filter is not marked
  // for sending.
  SetAllChanged(FALSE);
  CalcHandle();
  CalcCurve();
}

// Fields are assigned directly, not through the setters: no image word is written and no flag
// raised. The index, EQ type, channel and plot size stay this filter's own, so a copy between sets
// of the same shape keeps each filter in its place.
void CFilter::CopyFrom(const CFilter& src) {
  m_bEQBand = src.m_bEQBand;
  m_nType = src.m_nType;
  m_nFreqIndex = src.m_nFreqIndex;
  m_nFreqWord = src.m_nFreqWord;
  m_bFreqWordOffGrid = src.m_bFreqWordOffGrid;
  m_nGainIndex = src.m_nGainIndex;
  m_nQIndex = src.m_nQIndex;
  m_nSlopeIndex = src.m_nSlopeIndex;
  m_dFreq = src.m_dFreq;
  m_dQ = src.m_dQ;
  m_dGain = src.m_dGain;
  m_nReserved1 = src.m_nReserved1;
  m_nCrossoverType = src.m_nCrossoverType;
  m_nCrossoverFreqIndex = src.m_nCrossoverFreqIndex;
  m_nCrossoverFamily = src.m_nCrossoverFamily;
  m_nCrossoverOrder = src.m_nCrossoverOrder;
  m_dCrossoverFreq = src.m_dCrossoverFreq;
  m_nReserved3 = src.m_nReserved3;
  m_nReserved4 = src.m_nReserved4;
  m_bFlat = src.m_bFlat;
  // The handle and curve are recomputed from the copied words with this filter's plot size.
  CalcHandle();
  CalcCurve();
}
