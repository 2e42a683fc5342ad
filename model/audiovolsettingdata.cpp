#include "model/audiovolsettingdata.h"

IMPLEMENT_SERIAL(CAudioVolSettingData, CObject, 1)

const ModuleParam CAudioVolSettingData::kParams[] = {ZB_VOLUME_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr WordRange kVolumeRange = {0, 84};
// Working, highest and start volumes of microphone, music and effect, ModeAloneVolume, a word the
// program does not know.
constexpr WordRange kRanges[] = {kVolumeRange, kVolumeRange, kVolumeRange, kVolumeRange,
                                 kVolumeRange, kVolumeRange, kVolumeRange, kVolumeRange,
                                 kVolumeRange, kSwitchRange, kAnyWord};
static_assert(std::size(kRanges) == CAudioVolSettingData::kParamCount);
}  // namespace

const ModuleShape CAudioVolSettingData::kShape = {kModuleVolumes, 1, 1600,    11, kParams, kParamCount,
                                                  nullptr,        0, nullptr, 0,  kRanges};
