// One microphone input (mic A = channel 0, module 3; mic B = channel 1, module 4).
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_MIC_PARAMS(P)  \
  P(InputLevel, 0)        \
  P(Feedback, 1)          \
  P(GateThreshold, 2)     \
  P(GateAttack, 3)        \
  P(GateRelease, 4)       \
  P(LimiterThreshold, 5)  \
  P(LimiterAttack, 6)     \
  P(LimiterRelease, 7)    \
  P(LimiterRatio, 8)      \
  P(MicLink, 13)          \
  P(EQBypass, 14)
// clang-format on

class CAudioMICData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioMICData)

 public:
  ZB_MODULE_PARAMS(ZB_MIC_PARAMS)
  static const ModuleShape kShape;

  CAudioMICData();
  // Everything but MicLink, and the whole band set; no image write, no flag.
  void CopyFrom(const CAudioMICData* other);
};

class CAudioMICRoute : public CAudioChannelRoute<CAudioMICData> {};
