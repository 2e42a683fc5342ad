/*
 * Describes the recording output as one channel: a 32-word block at image word 1447 with the
 * shared mix ranges and byte mask. Its one band set has five filters, so three bands plus a
 * crossover, band records from word 17 and the crossover at word 12.
 */
#include "model/audiorecordscoredata.h"

IMPLEMENT_SERIAL(CAudioRecordScoreData, CObject, 1)

const ModuleParam CAudioRecordScoreData::kParams[] = {ZB_RECORD_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kRecordEQ = {kRouteRecordScore, 5, TRUE, 17, kEQBandWords, 12, g_RecordScoreEQFreq};
// The mix, the two mutes, EQBypass.
constexpr WordRange kRanges[] = {ZB_MIX_RANGES, kSwitchRange, kSwitchRange, kSwitchRange};
static_assert(std::size(kRanges) == CAudioRecordScoreData::kParamCount);
}  // namespace

const ModuleShape CAudioRecordScoreData::kShape = {
    kModuleRecordScore, 1, 1447,   32, kParams, kParamCount, nullptr, kMixByteParams<CAudioRecordScoreData>,
    &kRecordEQ,         1, kRanges};

CAudioRecordScoreData::CAudioRecordScoreData() : CAudioEQModule(kShape) { BuildBandSet(0, 0); }
