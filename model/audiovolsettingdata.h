// The volume block (module 25): working volumes, their maxima, start volumes and two switches.
#pragma once

#include "model/audiomodule.h"

// clang-format off
#define ZB_VOLUME_PARAMS(P)\
  P(MicVolume, 0)         \
  P(MusicVolume, 1)       \
  P(EffectVolume, 2)      \
  P(MaxMicVolume, 3)      \
  P(MaxMusicVolume, 4)    \
  P(MaxEffectVolume, 5)   \
  P(InitMicVolume, 6)     \
  P(InitMusicVolume, 7)   \
  P(InitEffectVolume, 8)  \
  P(ModeAloneVolume, 9)   \
  P(VolumeWord10, 10)
// clang-format on

class CAudioVolSettingData : public CAudioModule {
  DECLARE_SERIAL(CAudioVolSettingData)

 public:
  ZB_MODULE_PARAMS(ZB_VOLUME_PARAMS)
  static const ModuleShape kShape;

  CAudioVolSettingData() : CAudioModule(kShape) {}
};
