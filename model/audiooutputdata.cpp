/*
 * Turns one parameter table, one range table and one band-set layout into the shapes of four
 * output modules. Each output module differs only in module number, channel count, image base and
 * curve kind. Every channel block is 71 words, and the parameters 0..9 are the shared five-source
 * mix.
 */
#include "model/audiooutputdata.h"

IMPLEMENT_SERIAL(CAudioMainOutData, CObject, 1)
IMPLEMENT_SERIAL(CAudioAroundData, CObject, 1)
IMPLEMENT_SERIAL(CAudioCenData, CObject, 1)
IMPLEMENT_SERIAL(CAudioSubData, CObject, 1)

const ModuleParam CAudioOutputModule::kParams[] = {ZB_OUTPUT_PARAMS(ZB_PARAM_ROW)};

namespace {
// Twelve filters with a crossover leave BandCount() = 12 - 2 = 10 bands, their records from word
// 21, the crossover at word 16.
constexpr BandSetShape OutputEQ(CurveRouteKind kind, std::span<const double> defaults) {
  return {kind, 12, TRUE, 21, kEQBandWords, 16, defaults};
}
constexpr BandSetShape kMainOutEQ = OutputEQ(kRouteMainOut, g_MainOutEQFreq);
constexpr BandSetShape kAroundEQ = OutputEQ(kRouteAround, g_AroundEQFreq);
constexpr BandSetShape kCenEQ = OutputEQ(kRouteCen, g_CenEQFreq);
constexpr BandSetShape kSubEQ = OutputEQ(kRouteSub, g_SubEQFreq);

// The mix, delay, mute, the limiter's threshold, attack, release and ratio, EQBypass.
constexpr WordRange kRanges[] = {ZB_MIX_RANGES, {0, 500},      kSwitchRange, {0, 34},
                                 kAttackRange,  kReleaseRange, kRatioRange,  kSwitchRange};
// Keeps kRanges in step with ZB_OUTPUT_PARAMS: a parameter added without its range fails to
// compile.
static_assert(std::size(kRanges) == CAudioOutputModule::kParamCount);

constexpr ModuleShape OutputShape(int firstModule, int channels, int base, const BandSetShape* eq) {
  return {firstModule,
          channels,
          base,
          71,
          CAudioOutputModule::kParams,
          CAudioOutputModule::kParamCount,
          nullptr,
          kMixByteParams<CAudioOutputModule>,
          eq,
          1,
          kRanges};
}
}  // namespace

// The blocks follow one another without a gap, since each base is the last one plus channels * 71:
// 595 + 4 * 71 = 879, 879 + 4 * 71 = 1163, 1163 + 2 * 71 = 1305.
const ModuleShape CAudioMainOutData::kShape = OutputShape(kModuleMainOut, 4, 595, &kMainOutEQ);
const ModuleShape CAudioAroundData::kShape = OutputShape(kModuleAround, 4, 879, &kAroundEQ);
const ModuleShape CAudioCenData::kShape = OutputShape(kModuleCen, 2, 1163, &kCenEQ);
const ModuleShape CAudioSubData::kShape = OutputShape(kModuleSub, 2, 1305, &kSubEQ);

// The loop relies on the mix being members 0..9; EQBypass is member 16, copied apart because
// delay, mute and limiter (members 10..15) lie between.
void CAudioOutputModule::CopyMixFrom(const CAudioOutputModule& other) {
  for (int p = kMusicLevel; p <= kReverbPolarity; ++p) m_nParam[p] = other.m_nParam[p];
  m_nParam[kEQBypass] = other.m_nParam[kEQBypass];
  GetEQ().CopyFrom(other.GetEQ());
}
