// Echo units A and B (modules 5, 6) and the reverb (module 7).
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_ECHO_PARAMS(P)\
  P(EchoLevel, 0)       \
  P(EchoPolarity, 1)    \
  P(DirectLevel, 2)     \
  P(DirectPolarity, 3)  \
  P(PreDelay, 4)        \
  P(Delay, 5)           \
  P(Repeat, 6)          \
  P(RightPreDelay, 7)   \
  P(RightDelay, 8)      \
  P(EQBypass, 13)
// clang-format on

#define ZB_REVERB_PARAMS(P) \
  P(ReverbLevel, 0)         \
  P(ReverbPolarity, 1) P(DirectLevel, 2) P(DirectPolarity, 3) P(PreDelay, 4) P(ReverbTime, 5) P(EQBypass, 10)

// Two channels of 49 words from word 451: channel 0 is echo A (module 5), channel 1 is echo B. The
// reverb's block follows at 549 = 451 + 2 × 49.
class CAudioEchoData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioEchoData)

 public:
  ZB_MODULE_PARAMS(ZB_ECHO_PARAMS)
  static const ModuleShape kShape;

  CAudioEchoData() : CAudioEQModule(kShape) {}
};

class CAudioEchoRoute : public CAudioChannelRoute<CAudioEchoData> {};

class CAudioReverbData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioReverbData)

 public:
  ZB_MODULE_PARAMS(ZB_REVERB_PARAMS)
  static const ModuleShape kShape;

  // The reverb has one channel. Unlike the echo's constructor, this one builds its band set
  // itself.
  CAudioReverbData();
};
