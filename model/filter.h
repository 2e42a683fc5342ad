// CFilter: one EQ band (bypass, peak, low shelf, high shelf) or one crossover filter (high-pass,
// low-pass) of a module's equaliser, with its response curve and the handle the graph drags.
// Parameters are table indexes as the box stores them; every setter mirrors its value into the
// parameter image and raises the parameter's changed flag.
#pragma once

#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/viewtable.h"  // kRouteNone
#include "platform/core/cstring.h"
#include "platform/core/geometry.h"
#include "platform/core/object.h"

class CArchive;

// Filter types; 0..3 are EQ bands, 4 and 5 crossover filters.
enum FilterType : short {
  kFilterBypass = 0,
  kFilterPeak = 1,
  kFilterLowShelf = 2,
  kFilterHighShelf = 3,
  kFilterHighPass = 4,
  kFilterLowPass = 5,
};

constexpr int kCrossoverTypeCount = 13;  // "Bypass" .. "36dB Link-Riley"
inline constexpr WordRange kCrossoverTypeRange = {0, kCrossoverTypeCount - 1};
// The plot's top-left corner in graph client coordinates.
constexpr int kPlotLeft = 35;
constexpr int kPlotTop = 10;
constexpr int kHandleSize = 16;
constexpr int kBandRecordBytes = 68;

class CFilter : public CObject {
  DECLARE_SERIAL(CFilter)
 public:
  CFilter();
  ~CFilter() override = default;

  // Identity, set once by the band set: store only.
  void SetEQType(int eqType) { m_nEQType = eqType; }
  void SetChannel(int channel) { m_nChannel = channel; }
  void SetIndex(int index) { m_nIndex = index; }
  void SetEQBand(BOOL band) { m_bEQBand = band; }
  void InitType(short type) { m_nType = type; }
  int GetChannel() const { return m_nChannel; }
  int GetIndex() const { return m_nIndex; }
  BOOL IsEQBand() const { return m_bEQBand; }

  short GetType() const { return m_nType; }
  short GetFilterType() const { return m_nType; }
  short GetFreqIndex() const { return m_nFreqIndex; }
  // The frequency word the box holds: the index, or the word above the grid a load brought onto
  // it, until the band's frequency is set again. What a page shows, so the box's word shows clamped.
  short GetFreqWord() const { return m_bFreqWordOffGrid ? m_nFreqWord : m_nFreqIndex; }
  // After a load put the index on the grid: the word it was loaded from.
  void KeepLoadedFreqWord(short word);
  short GetGainIndex() const { return m_nGainIndex; }
  short GetQIndex() const { return m_nQIndex; }
  short GetSlopeIndex() const { return m_nSlopeIndex; }
  short GetCrossoverType() const { return m_nCrossoverType; }
  short GetCrossoverFreqIndex() const { return m_nCrossoverFreqIndex; }
  double GetFreq() const { return m_dFreq; }
  double GetQ() const { return m_dQ; }
  double GetGain() const { return m_dGain; }
  double GetCrossoverFreq() const { return m_dCrossoverFreq; }
  BOOL IsFlat() const { return m_bFlat; }
  // Changes whenever the response is recomputed, so a band set can tell which filters moved.
  unsigned GetResponseStamp() const { return m_nResponseStamp; }

  // Parameter setters: store, write the image word, raise the changed flag. A view that edits a
  // band passes the route the graph shows (`shownRoute`); loads and resets leave it at none.
  void SetType(short type);
  void SetFreqIndex(short index, int shownRoute = kRouteNone);
  void SetGainIndex(short index, int shownRoute = kRouteNone);
  void SetQIndex(short index);
  void SetSlopeIndex(short index);
  void SetCrossoverType(short type);
  void SetCrossoverFreqIndex(short index);

  // Derived values.
  // Derived values: stored and returned.
  double CalcFreqHz();
  double CalcQ();
  // Gain in dB (and the flat state) from the gain index; the shelf slope as width value.
  double CalcGain();
  double CalcSlope();
  double InitQ(int unused);
  double CalcCrossoverFreq(short index);

  // Refresh derived values and drawing after a setter.
  void UpdateType();
  void UpdateGain();
  void UpdateFreq();
  void UpdateQ();
  void UpdateSlope();
  void UpdateHighPassFreq();
  void UpdateLowPassFreq();

  // Changed flags, read and cleared by the changed-parameter scan.
  void SetTypeChanged(BOOL b) { SetChangeFlag(m_bTypeChanged, b); }
  void SetFreqChanged(BOOL b) { SetChangeFlag(m_bFreqChanged, b); }
  void SetGainChanged(BOOL b) { SetChangeFlag(m_bGainChanged, b); }
  void SetQChanged(BOOL b) { SetChangeFlag(m_bQChanged, b); }
  void SetSlopeChanged(BOOL b) { SetChangeFlag(m_bSlopeChanged, b); }
  void SetCrossoverTypeChanged(BOOL b) { SetChangeFlag(m_bCrossoverTypeChanged, b); }
  void SetCrossoverFreqChanged(BOOL b) { SetChangeFlag(m_bCrossoverFreqChanged, b); }
  BOOL IsTypeChanged() const { return m_bTypeChanged; }
  BOOL IsFreqChanged() const { return m_bFreqChanged; }
  BOOL IsGainChanged() const { return m_bGainChanged; }
  BOOL IsQChanged() const { return m_bQChanged; }
  BOOL IsSlopeChanged() const { return m_bSlopeChanged; }
  BOOL IsCrossoverTypeChanged() const { return m_bCrossoverTypeChanged; }
  BOOL IsCrossoverFreqChanged() const { return m_bCrossoverFreqChanged; }
  void SetAllChanged(BOOL b);

  // Clears the pointer state when a drag ends or the pointer leaves the graph.
  void ClearMouseState() {
    m_bHot = m_bDragging = m_bWheelEdit = FALSE;
    for (BOOL& b : m_bMouseExtra) b = FALSE;
  }

  // Geometry and editing.
  void SetPlotRect(const CRect& plot);
  void CalcBandHandle();
  void CalcCrossoverHandle();
  // Puts the marker at (x0, y0) of the plot, kept wholly on it.
  void PlaceHandle(int x0, int y0);
  void CalcCurve();
  void BeginDrag(CPoint pt);
  // A drag step of the graph showing route `shownRoute`: the user EQ routes keep the gain within
  // the user limits.
  BOOL DragBand(CPoint pt, int shownRoute);
  BOOL DragCrossover(CPoint pt);
  int FindFreqIndex();
  CString GetTipText();

  // The 68-byte band record of a preset file. A record that no program could have written is
  // refused with an archive exception and leaves the filter unchanged; what the curve, the handle
  // and the tip draw from is taken from the words a loaded record sends to the box.
  void Serialize(CArchive& ar) override;
  // Reads (writes) the record's fields as they stand, without checking or recomputing anything.
  void ReadRecord(CArchive& ar);
  void WriteRecord(CArchive& ar) const;
  // Every field of the record holds what this program can store there: known kinds and codes,
  // indexes within their tables, and doubles within what its setters and drags produce.
  BOOL IsLoadableRecord() const;
  // Moves every word outside what the box takes to the nearest value it takes and recomputes the
  // values that follow from the words, so that the record loads. Record fields only: no image
  // word, flag or curve. TRUE when anything changed.
  BOOL BringRecordIntoRange();
  void CopyFrom(const CFilter& src);

 protected:
  void CalcPeakCurve();
  void CalcShelfCurve();
  void CalcHighPassCurve();
  void CalcLowPassCurve();

 private:
  // The box gets the words; the curve, the handle and the tip draw from the values kept beside
  // them, which a damaged file may hold otherwise. Sets those values from the words, as a read-back
  // from the box does: a band's gain, the Q or slope its type draws with, a crossover filter's flat
  // state and codes. What nothing draws (the frequencies in Hz, a bypassed band's width, a
  // crossover filter's gain and width) stays as stored: a file whose values agree saves as it loaded.
  void TakeShownValuesFromWords();
  void WriteBandWord(int k, short value);
  void WriteCrossoverWord(int j, short value);
  BOOL MicLinkHoldsFlag(int shownRoute) const;
  void CalcCrossoverCurve(BOOL highPass);
  void SetFlatResponse();
  void CalcHandle();
  // Family and order codes of a crossover slope type; other types keep the codes there are.
  void TakeCrossoverCodes(short type);
  WordRange TypeRange() const;
  struct IndexField;
  static const IndexField kIndexFields[];

  // What the response depends on. A curve request with the same inputs as the last computation
  // does nothing: loading, laying out and copying ask for the same curve many times.
  struct CurveInputs {
    short type, freqIndex, crossoverFreqIndex, crossoverOrder;
    BOOL flat;
    double q, gain;
    bool operator==(const CurveInputs&) const = default;
  };
  CurveInputs CurrentCurveInputs() const;
  CurveInputs m_curveInputs{};
  bool m_bResponseValid = false;
  unsigned m_nResponseStamp = 0;
  short m_nFreqWord = 0;
  BOOL m_bFreqWordOffGrid = FALSE;

 public:
  // Record fields, in declaration order.
  int m_nEQType = 0;
  int m_nChannel = 0;
  int m_nIndex = 0;
  BOOL m_bEQBand = TRUE;
  short m_nType = kFilterPeak;
  short m_nFreqIndex = 0;
  short m_nGainIndex = kFlatGainIndex;
  short m_nQIndex = 16;
  short m_nSlopeIndex = 0;
  double m_dFreq = 19.7;
  double m_dQ = 2.05;
  double m_dGain = 0.0;
  int m_nReserved1 = 0;
  short m_nCrossoverType = 0;
  short m_nCrossoverFreqIndex = 0;
  short m_nCrossoverFamily = 0;
  short m_nCrossoverOrder = 0;
  short m_nReserved2 = 0;
  double m_dCrossoverFreq = 19.7;
  short m_nReserved3 = 0;
  short m_nReserved4 = 0;
  BOOL m_bFlat = TRUE;

  // Drawing state.
  CString m_strTip;
  BOOL m_bTypeChanged = FALSE;
  BOOL m_bFreqChanged = FALSE;
  BOOL m_bGainChanged = FALSE;
  BOOL m_bQChanged = FALSE;
  BOOL m_bSlopeChanged = FALSE;
  BOOL m_bCrossoverTypeChanged = FALSE;
  BOOL m_bCrossoverFreqChanged = FALSE;
  double m_dResponse[g_FreqCount] = {};
  CPoint m_ptDragOffset;
  CRect m_rcHandle;
  // Pointer state, owned by the response graph.
  BOOL m_bHot = FALSE;
  BOOL m_bDragging = FALSE;
  BOOL m_bWheelEdit = FALSE;
  BOOL m_bMouseExtra[3] = {};  // further pointer flags the graph keeps per band
  CRect m_rcTip;               // where the graph draws the tip text; laid out by the graph
  int m_nPlotWidth = 0;
  int m_nPlotHeight = 0;
};

// ---- Response maths: a discrete-time model at 192 kHz, evaluated at the 361 grid frequencies.

constexpr double kCurveSampleRate = 192000.0;

enum BiquadKind { kBiquadPeak, kBiquadLowShelf, kBiquadHighShelf, kBiquadHighPass, kBiquadLowPass };

// One section, normalised so that a0 = 1 (a first-order section has b2 = a2 = 0).
struct BiquadCoeffs {
  double b0, b1, b2, a1, a2;
};

BiquadCoeffs CalcBiquadCoeffs(BiquadKind kind, double hz, double q, double gainDB);
BiquadCoeffs CalcFirstOrderCoeffs(BOOL highPass, double hz);

// Filter order of a crossover order code; 0 for a code no slope type produces.
int CrossoverOrder(int orderCode);
