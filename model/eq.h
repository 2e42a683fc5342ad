// CEQ: the equaliser of one module channel — its filters in order (EQ bands first, then the
// high-pass and low-pass filters where the module has a crossover) and their summed curve.
#pragma once

#include <vector>

#include "model/datadefine.h"
#include "model/filter.h"
#include "model/paramimage.h"
#include "platform/core/collections.h"
#include "platform/core/geometry.h"

// A point of the summed curve in graph client coordinates.
struct EQCurvePoint {
  float x;
  float y;
};

class CEQ : public CObArray {
  DECLARE_SERIAL(CEQ)
 public:
  CEQ() = default;
  ~CEQ() override;

  // Builds the filters of an EQ type once; a type that does not take this crossover flag, or an
  // unknown type, gets none. The last two arguments are not used.
  void CreateFilters(int eqType, int channel, int count, BOOL crossover, int, int);

  void SetPlotRect(CRect plot);
  void UpdateCurve();

  void SetBand(const EQBand& band, int index);
  void GetBand(EQBand& band, int index) const;
  void SetCrossover(const EQCrossover& crossover);
  void GetCrossover(EQCrossover& crossover) const;

  CFilter* GetFilter(int index) const;
  CFilter* GetHighPassFilter() const { return GetFilter(static_cast<int>(GetSize()) - 2); }
  CFilter* GetLowPassFilter() const { return GetFilter(static_cast<int>(GetSize()) - 1); }
  void SetFilterChanged(BOOL changed, int index);

  // Copies every filter of a band set of the same shape; sets of another shape are left alone.
  void CopyFrom(const CEQ& src);
  // The filters' band records, no header of its own.
  void Serialize(CArchive& ar) override;

  EQCurvePoint m_ptCurve[g_FreqCount] = {};
  int m_nPlotHeight = 0;
  int m_nPlotWidth = 0;

 private:
  BOOL HasCrossover() const;
  // Sums the responses of every filter but `skip` (-1: all of them) into `out`, in filter order.
  void SumResponses(double out[g_FreqCount], int skip) const;

  // The summed response and what it was made of. While one filter alone changes (a drag), its
  // response is added to the kept sum of all the others instead of summing every filter again.
  double m_dSum[g_FreqCount] = {};
  double m_dOthers[g_FreqCount] = {};
  std::vector<unsigned> m_nSummedStamps;
  BOOL m_bSumValid = FALSE;
  int m_nOthersOf = -1;
};
