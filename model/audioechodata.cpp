#include "model/audioechodata.h"

IMPLEMENT_SERIAL(CAudioEchoData, CObject, 1)
IMPLEMENT_SERIAL(CAudioReverbData, CObject, 1)

const ModuleParam CAudioEchoData::kParams[] = {ZB_ECHO_PARAMS(ZB_PARAM_ROW)};
const ModuleParam CAudioReverbData::kParams[] = {ZB_REVERB_PARAMS(ZB_PARAM_ROW)};

namespace {
// The echo record stores DirectLevel before EchoPolarity, unlike the member and block order.
constexpr BYTE kEchoRecord[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9};
static_assert(sizeof(kEchoRecord) == CAudioEchoData::kParamCount);

constexpr BandSetShape kEchoEQ = {kRouteEcho, 9, TRUE, 14, kEQBandWords, 9, g_EchoEQFreq};
constexpr BandSetShape kReverbEQ = {kRouteReverb, 9, TRUE, 11, kEQBandWords, 6, g_ReverbEQFreq};

constexpr WordRange kLevelRange = {0, 100};
// The echo and direct levels and polarities, pre-delay, delay, repeat, the right channel's pre-delay
// and delay, EQBypass.
constexpr WordRange kEchoRanges[] = {kLevelRange, kSwitchRange, kLevelRange, kSwitchRange, {0, 250},
                                     {0, 250},    {0, 90},      {0, 50},     {0, 100},     kSwitchRange};
static_assert(std::size(kEchoRanges) == CAudioEchoData::kParamCount);
// The reverb and direct levels and polarities, pre-delay, reverb time, EQBypass.
constexpr WordRange kReverbRanges[] = {kLevelRange, kSwitchRange,     kLevelRange, kSwitchRange,
                                       {0, 100},    kReverbTimeRange, kSwitchRange};
static_assert(std::size(kReverbRanges) == CAudioReverbData::kParamCount);
}  // namespace

const ModuleShape CAudioEchoData::kShape = {kModuleEcho, 2, 451,      49, kParams,    kParamCount,
                                            kEchoRecord, 0, &kEchoEQ, 1,  kEchoRanges};
const ModuleShape CAudioReverbData::kShape = {kModuleReverb, 1, 549,        46, kParams,      kParamCount,
                                              nullptr,       0, &kReverbEQ, 1,  kReverbRanges};

CAudioReverbData::CAudioReverbData() : CAudioEQModule(kShape) { BuildBandSet(0, 0); }
