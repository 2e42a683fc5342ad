/*
 * Shape of a microphone input: eleven ranged parameters and a 22-filter band set with crossover
 * from word 15, in two channels of 115 words from word 221. It also copies settings between
 * channels.
 */
#include "model/audiomicdata.h"

IMPLEMENT_SERIAL(CAudioMICData, CObject, 1)

const ModuleParam CAudioMICData::kParams[] = {ZB_MIC_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kMicEQ = {kRouteMic, 22, TRUE, 15, kEQBandWords, 9, g_MicEQFreq};
// InputLevel, Feedback, the gate's threshold, attack and release, the limiter's threshold, attack,
// release and ratio, MicLink, EQBypass.
constexpr WordRange kRanges[] = {{0, 40},       {0, 4},       {0, 60},      kAttackRange,
                                 kReleaseRange, {0, 34},      kAttackRange, kReleaseRange,
                                 kRatioRange,   kSwitchRange, kSwitchRange};
}  // namespace
static_assert(std::size(kRanges) == CAudioMICData::kParamCount);

const ModuleShape CAudioMICData::kShape = {kModuleMic, 2, 221,     115, kParams, kParamCount,
                                           nullptr,    0, &kMicEQ, 1,   kRanges};

CAudioMICData::CAudioMICData() : CAudioEQModule(kShape) {}

void CAudioMICData::CopyFrom(const CAudioMICData* other) {
  for (int p = 0; p < kParamCount; ++p)
    if (p != kMicLink) m_nParam[p] = other->m_nParam[p];
  GetEQ().CopyFrom(other->GetEQ());
}
