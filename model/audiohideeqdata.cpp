#include "model/audiohideeqdata.h"

IMPLEMENT_SERIAL(CAudioHideMusicData, CObject, 1)
IMPLEMENT_SERIAL(CAudioHideMICData, CObject, 1)

const ModuleParam CAudioHideMusicData::kParams[] = {ZB_HIDE_EQ_PARAMS(ZB_PARAM_ROW)};
const ModuleParam CAudioHideMICData::kParams[] = {ZB_HIDE_EQ_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kHideMusicEQ = {kRouteHideMusic, 5, FALSE, 1, kEQBandWords, 0, g_HideEQFreq};
constexpr BandSetShape kHideMicEQ = {kRouteHideMic, 5, FALSE, 1, kEQBandWords, 0, g_HideEQFreq};
constexpr WordRange kRanges[] = {kSwitchRange};  // EQBypass
}  // namespace

const ModuleShape CAudioHideMusicData::kShape = {.firstModule = kModuleHideMusic,
                                                 .channels = 1,
                                                 .base = 1522,
                                                 .wordsPerChannel = 26,
                                                 .params = kParams,
                                                 .paramCount = kParamCount,
                                                 .recordOrder = nullptr,
                                                 .lowByteMask = 0,
                                                 .sets = &kHideMusicEQ,
                                                 .setCount = 1,
                                                 .ranges = kRanges};
const ModuleShape CAudioHideMICData::kShape = {.firstModule = kModuleHideMic,
                                               .channels = 2,
                                               .base = 1548,
                                               .wordsPerChannel = 26,
                                               .params = kParams,
                                               .paramCount = kParamCount,
                                               .recordOrder = nullptr,
                                               .lowByteMask = 0,
                                               .sets = &kHideMicEQ,
                                               .setCount = 1,
                                               .ranges = kRanges};

CAudioHideMusicData::CAudioHideMusicData() : CAudioEQModule(kShape) { BuildBandSet(0, 0); }

CAudioHideMICData::CAudioHideMICData() : CAudioEQModule(kShape) {}
