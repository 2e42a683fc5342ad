// The three hidden 5-band EQs: music (module 22) and one per microphone (modules 23, 24).
#pragma once

#include "model/audiomodule.h"

#define ZB_HIDE_EQ_PARAMS(P) P(EQBypass, 0)

class CAudioHideMusicData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioHideMusicData)

 public:
  ZB_MODULE_PARAMS(ZB_HIDE_EQ_PARAMS)
  static const ModuleShape kShape;

  CAudioHideMusicData();
};

class CAudioHideMICData : public CAudioEQModule {
  DECLARE_SERIAL(CAudioHideMICData)

 public:
  ZB_MODULE_PARAMS(ZB_HIDE_EQ_PARAMS)
  static const ModuleShape kShape;

  CAudioHideMICData();
};

class CAudioHideMICRoute : public CAudioChannelRoute<CAudioHideMICData> {};
