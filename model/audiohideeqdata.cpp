/*
 * Shapes of the hidden EQs, built by HideEQShape: one EQBypass word at 0 and five filters without
 * crossover from word 1, in 26 words per channel. Music takes one channel at word 1522; the
 * microphones take two from 1548, the second at 1574.
 */
#include "model/audiohideeqdata.h"

IMPLEMENT_SERIAL(CAudioHideMusicData, CObject, 1)
IMPLEMENT_SERIAL(CAudioHideMICData, CObject, 1)

const ModuleParam CAudioHideMusicData::kParams[] = {ZB_HIDE_EQ_PARAMS(ZB_PARAM_ROW)};
const ModuleParam CAudioHideMICData::kParams[] = {ZB_HIDE_EQ_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kHideMusicEQ = {kRouteHideMusic, 5, FALSE, 1, kEQBandWords, 0, g_HideEQFreq};
constexpr BandSetShape kHideMicEQ = {kRouteHideMic, 5, FALSE, 1, kEQBandWords, 0, g_HideEQFreq};
constexpr WordRange kRanges[] = {kSwitchRange};  // EQBypass

constexpr ModuleShape HideEQShape(int firstModule, int channels, int base, const ModuleParam* params,
                                  const BandSetShape* eq) {
  return {firstModule, channels, base, 26, params, CAudioHideMusicData::kParamCount,
          nullptr,     0,        eq,   1,  kRanges};
}
}  // namespace

const ModuleShape CAudioHideMusicData::kShape =
    HideEQShape(kModuleHideMusic, 1, 1522, kParams, &kHideMusicEQ);
const ModuleShape CAudioHideMICData::kShape = HideEQShape(kModuleHideMic, 2, 1548, kParams, &kHideMicEQ);

CAudioHideMusicData::CAudioHideMusicData() : CAudioEQModule(kShape) { BuildBandSet(0, 0); }

// Unlike the music EQ's constructor, this one builds no band set itself.
CAudioHideMICData::CAudioHideMICData() : CAudioEQModule(kShape) {}
