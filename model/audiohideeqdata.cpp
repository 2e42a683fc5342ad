#include "model/audiohideeqdata.h"

IMPLEMENT_SERIAL(CAudioHideMusicData, CObject, 1)
IMPLEMENT_SERIAL(CAudioHideMICData, CObject, 1)

const ModuleParam CAudioHideMusicData::kParams[] = {ZB_HIDE_EQ_PARAMS(ZB_PARAM_ROW)};
const ModuleParam CAudioHideMICData::kParams[] = {ZB_HIDE_EQ_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kHideMusicEQ = {12, 5, FALSE, 1, 5, 0};
constexpr BandSetShape kHideMicEQ = {13, 5, FALSE, 1, 5, 0};
constexpr WordRange kRanges[] = {kSwitchRange};  // EQBypass
}  // namespace

const ModuleShape CAudioHideMusicData::kShape = {22, 1522,          26, kParams, kParamCount, nullptr,
                                                 0,  &kHideMusicEQ, 1,  kRanges};
const ModuleShape CAudioHideMICData::kShape = {23,      1548, 26,          kParams, kParamCount,
                                               nullptr, 0,    &kHideMicEQ, 1,       kRanges};

CAudioHideMusicData::CAudioHideMusicData() : CAudioEQModule(kShape) { InitEQ(12, 0, 5, FALSE); }

CAudioHideMICData::CAudioHideMICData() : CAudioEQModule(kShape) {}
