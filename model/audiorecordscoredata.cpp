#include "model/audiorecordscoredata.h"

IMPLEMENT_SERIAL(CAudioRecordScoreData, CObject, 1)

const ModuleParam CAudioRecordScoreData::kParams[] = {ZB_RECORD_PARAMS(ZB_PARAM_ROW)};

namespace {
// As on the outputs, the box takes the reverb level and polarity as bytes.
constexpr unsigned kByteParams =
    (1u << CAudioRecordScoreData::kReverbLevel) | (1u << CAudioRecordScoreData::kReverbPolarity);
constexpr BandSetShape kRecordEQ = {kRouteRecordScore, 5, TRUE, 17, kEQBandWords, 12, g_RecordScoreEQFreq};
constexpr WordRange kLevelRange = {0, 200};
// Five levels each with its polarity, the two mutes, EQBypass.
constexpr WordRange kRanges[] = {kLevelRange,  kSwitchRange, kLevelRange,  kSwitchRange, kLevelRange,
                                 kSwitchRange, kLevelRange,  kSwitchRange, kLevelRange,  kSwitchRange,
                                 kSwitchRange, kSwitchRange, kSwitchRange};
static_assert(std::size(kRanges) == CAudioRecordScoreData::kParamCount);
}  // namespace

const ModuleShape CAudioRecordScoreData::kShape = {
    kModuleRecordScore, 1, 1447, 32, kParams, kParamCount, nullptr, kByteParams, &kRecordEQ, 1, kRanges};

CAudioRecordScoreData::CAudioRecordScoreData() : CAudioEQModule(kShape) { BuildBandSet(0, 0); }
