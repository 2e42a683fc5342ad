#include "model/audiomusicdata.h"

#include "model/boxsettings.h"
#include "platform/core/trace.h"

IMPLEMENT_SERIAL(CAudioMusicData, CObject, 1)

const ModuleParam CAudioMusicData::kParams[] = {ZB_MUSIC_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kMusicEQ = {kRouteMusic, 17, TRUE, 10, kEQBandWords, 4, g_MusicEQFreq};
constexpr WordRange kVolumeRange = {0, 40};
// Five volumes, KeyControl, MusicLink, EQBypass, ManualMode, OutputGroup, Word87, InputSelect,
// MainOutLink, AroundLink, the high-pass type and frequency on the way to the main output.
constexpr WordRange kRanges[] = {
    kVolumeRange, kVolumeRange, kVolumeRange,        kVolumeRange,   kVolumeRange, {0, 14},
    kSwitchRange, kSwitchRange, kSwitchRange,        kSwitchRange,   kAnyWord,     {0, 5},
    kSwitchRange, kSwitchRange, kCrossoverTypeRange, kFreqIndexRange};
}  // namespace
static_assert(std::size(kRanges) == CAudioMusicData::kParamCount);

// Channel 1's block sits at 95 in the image, but module 1 on the box holds only its bands, from
// word 105, and the box has channel 0's crossover only: laterChannelsBandsOnly, the last field.
const ModuleShape CAudioMusicData::kShape = {kModuleMusic, 2, 0,         95, kParams, kParamCount,
                                             nullptr,      0, &kMusicEQ, 1,  kRanges, TRUE};

CAudioMusicData::CAudioMusicData() : CAudioEQModule(kShape) { m_nParam[kManualMode] = 1; }

void CAudioMusicData::LoadFromImage(const short* image) {
  if (m_nChannel == 0) {
    auto word = [&](Param p) { return image[GetBlock() + kParams[p].word]; };
    g_ManualMode = word(kManualMode);
    g_OutputGroup = ValidOutputGroup(word(kOutputGroup));
    if (g_OutputGroup != word(kOutputGroup))
      TRACE("output group word %d taken as group 0\n", word(kOutputGroup));
    g_MusicLink = word(kMusicLink);
    g_MainOutLink = word(kMainOutLink);
    g_AroundLink = word(kAroundLink);
    LoadParams(image);
  }
  // One crossover on the box: both channels take channel 0's words.
  LoadBandSets(image);
}

void CAudioMusicData::StoreToImage(short* image) {
  StoreParams(image);
  StoreBandSets(image);
}

BOOL CAudioMusicData::TakeChanged(ScanWrite& out) {
  if (m_nChannel == 0) return TakeInWordOrder(out, FALSE, 0);
  // Module 1 numbers channel 1's band words from 0: band b value k is parameter 5b + k.
  return TakeInWordOrder(out, TRUE, kShape.sets[0].firstBandWord);
}

void CAudioMusicData::CopyFrom(const CAudioMusicData* other) { GetEQ().CopyFrom(other->GetEQ()); }

void CAudioMusicData::CopyCrossoverFrom(const CAudioMusicData* other) {
  GetHighPassFilter()->CopyFrom(*other->GetHighPassFilter());
  GetLowPassFilter()->CopyFrom(*other->GetLowPassFilter());
}
