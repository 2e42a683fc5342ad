// The three-band dynamic EQ (module 2). Its parameters are per band, so every accessor takes
// the band, and each band's words sit around that band's EQ record: band b owns words
// 10b + 1 .. 10b + 10, its record at 10b + 2.
#pragma once

#include "model/audiomodule.h"

// Parameter arrays in member order, with their offset inside a band's ten words.
#define ZB_DYNAMIC_EQ_PARAMS(P) P(WorkType, 1) P(Threshold, 7) P(Attack, 8) P(Release, 9) P(Ratio, 10)

#define ZB_DYNAMIC_EQ_ENUM(Name, offset) k##Name,
#define ZB_DYNAMIC_EQ_ACCESSORS(Name, offset)                                                        \
  void Set##Name(short value, int band) { SetParam(Slot(k##Name, band), value); }                    \
  short Get##Name(int band) const { return GetParam(Slot(k##Name, band)); }                          \
  void Set##Name##Changed(BOOL changed, int band) { SetParamChanged(Slot(k##Name, band), changed); } \
  BOOL Is##Name##Changed(int band) const { return IsParamChanged(Slot(k##Name, band)); }

class CAudioDynamicEQData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioDynamicEQData)

 public:
  static constexpr int kBands = 3;
  enum Array : int { ZB_DYNAMIC_EQ_PARAMS(ZB_DYNAMIC_EQ_ENUM) kArrayCount };
  static constexpr int kParamCount = kArrayCount * kBands;
  static const ModuleParam kParams[kParamCount];
  static const ModuleShape kShape;

  ZB_DYNAMIC_EQ_PARAMS(ZB_DYNAMIC_EQ_ACCESSORS)

  CAudioDynamicEQData();
  BOOL TakeChanged(ScanWrite& out) override;

 private:
  static int Slot(int array, int band) { return array * kBands + band; }
};
