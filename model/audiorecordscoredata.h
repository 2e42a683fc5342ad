// The recording output (module 20): a five-source mix, two mutes, a crossover and three bands.
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_RECORD_PARAMS(P)\
  ZB_MIX_PARAMS(P)      \
  P(LeftMute, 10)       \
  P(RightMute, 11)      \
  P(EQBypass, 16)
// clang-format on

class CAudioRecordScoreData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioRecordScoreData)

 public:
  ZB_MODULE_PARAMS(ZB_RECORD_PARAMS)
  static const ModuleShape kShape;

  CAudioRecordScoreData();
};
