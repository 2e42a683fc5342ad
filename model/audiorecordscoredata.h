// The recording output (module 20): a five-source mix, two mutes, a crossover and three bands.
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_RECORD_PARAMS(P)\
  P(MusicLevel, 0)      \
  P(MusicPolarity, 1)   \
  P(MicLevel, 2)        \
  P(MicPolarity, 3)     \
  P(EchoALevel, 4)      \
  P(EchoAPolarity, 5)   \
  P(EchoBLevel, 6)      \
  P(EchoBPolarity, 7)   \
  P(ReverbLevel, 8)     \
  P(ReverbPolarity, 9)  \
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
