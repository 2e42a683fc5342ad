#include "model/audiooutputdata.h"

IMPLEMENT_SERIAL(CAudioMainOutData, CObject, 1)
IMPLEMENT_SERIAL(CAudioAroundData, CObject, 1)
IMPLEMENT_SERIAL(CAudioCenData, CObject, 1)
IMPLEMENT_SERIAL(CAudioSubData, CObject, 1)

const ModuleParam CAudioOutputModule::kParams[] = {ZB_OUTPUT_PARAMS(ZB_PARAM_ROW)};

namespace {
// The box takes the reverb level and polarity as bytes.
constexpr unsigned kByteParams =
    (1u << CAudioOutputModule::kReverbLevel) | (1u << CAudioOutputModule::kReverbPolarity);

constexpr BandSetShape kMainOutEQ = {5, 12, TRUE, 21, 5, 16};
constexpr BandSetShape kAroundEQ = {6, 12, TRUE, 21, 5, 16};
constexpr BandSetShape kCenEQ = {7, 12, TRUE, 21, 5, 16};
constexpr BandSetShape kSubEQ = {8, 12, TRUE, 21, 5, 16};

constexpr WordRange kLevelRange = {0, 200};
// Five levels each with its polarity, delay, mute, the limiter's threshold, attack, release and
// ratio, EQBypass.
constexpr WordRange kRanges[] = {kLevelRange,  kSwitchRange, kLevelRange,  kSwitchRange, kLevelRange,
                                 kSwitchRange, kLevelRange,  kSwitchRange, kLevelRange,  kSwitchRange,
                                 {0, 500},     kSwitchRange, {0, 34},      kAttackRange, kReleaseRange,
                                 kRatioRange,  kSwitchRange};
static_assert(std::size(kRanges) == CAudioOutputModule::kParamCount);

constexpr ModuleShape OutputShape(int firstModule, int base, const BandSetShape* eq) {
  return {firstModule,
          base,
          71,
          CAudioOutputModule::kParams,
          CAudioOutputModule::kParamCount,
          nullptr,
          kByteParams,
          eq,
          1,
          kRanges};
}
}  // namespace

const ModuleShape CAudioMainOutData::kShape = OutputShape(8, 595, &kMainOutEQ);
const ModuleShape CAudioAroundData::kShape = OutputShape(12, 879, &kAroundEQ);
const ModuleShape CAudioCenData::kShape = OutputShape(16, 1163, &kCenEQ);
const ModuleShape CAudioSubData::kShape = OutputShape(18, 1305, &kSubEQ);

void CAudioOutputModule::CopyMixFrom(const CAudioOutputModule& other) {
  for (int p = kMusicLevel; p <= kReverbPolarity; ++p) m_nParam[p] = other.m_nParam[p];
  m_nParam[kEQBypass] = other.m_nParam[kEQBypass];
  GetEQ().CopyFrom(other.GetEQ());
}
