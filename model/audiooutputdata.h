// The four output modules (main, surround, centre, subwoofer): one design, differing in module
// numbers, image blocks, band-set kind and whether a channel can be copied onto another.
// Main output and surround channel = group + 2 * side; centre and subwoofer channel = group.
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_OUTPUT_PARAMS(P)\
  ZB_MIX_PARAMS(P)         \
  P(Delay, 10)             \
  P(Mute, 11)              \
  P(LimiterThreshold, 12)  \
  P(LimiterAttack, 13)     \
  P(LimiterRelease, 14)    \
  P(LimiterRatio, 15)      \
  P(EQBypass, 20)
// clang-format on

class CAudioOutputModule : public CAudioEQModule {
 public:
  ZB_MODULE_PARAMS(ZB_OUTPUT_PARAMS)

 protected:
  explicit CAudioOutputModule(const ModuleShape& shape) : CAudioEQModule(shape) {}
  // The five levels and polarities and EQBypass, then the band set; delay, mute and limiter
  // stay the destination's own. No image write, no flag.
  void CopyMixFrom(const CAudioOutputModule& other);
};

class CAudioMainOutData : public CAudioOutputModule {
  DECLARE_SERIAL(CAudioMainOutData)

 public:
  static const ModuleShape kShape;
  CAudioMainOutData() : CAudioOutputModule(kShape) {}
  void CopyFrom(const CAudioMainOutData* other) { CopyMixFrom(*other); }
};

class CAudioAroundData : public CAudioOutputModule {
  DECLARE_SERIAL(CAudioAroundData)

 public:
  static const ModuleShape kShape;
  CAudioAroundData() : CAudioOutputModule(kShape) {}
  void CopyFrom(const CAudioAroundData* other) { CopyMixFrom(*other); }
};

class CAudioCenData : public CAudioOutputModule {
  DECLARE_SERIAL(CAudioCenData)

 public:
  static const ModuleShape kShape;
  CAudioCenData() : CAudioOutputModule(kShape) {}
};

class CAudioSubData : public CAudioOutputModule {
  DECLARE_SERIAL(CAudioSubData)

 public:
  static const ModuleShape kShape;
  CAudioSubData() : CAudioOutputModule(kShape) {}
};

class CAudioMainOutRoute : public CAudioChannelRoute<CAudioMainOutData> {};
class CAudioAroundRoute : public CAudioChannelRoute<CAudioAroundData> {};
class CAudioCenRoute : public CAudioChannelRoute<CAudioCenData> {};
class CAudioSubRoute : public CAudioChannelRoute<CAudioSubData> {};
