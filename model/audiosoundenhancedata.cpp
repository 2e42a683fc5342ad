/*
 * Describes the user EQ limits module: one 43-word block at image word 1479 with a gain step and
 * six rows of highest gain and deepest cut, and two three-band user EQs with no crossover. The
 * constructor seeds each row in the object and in g_ParamImage. GainBounds turns a row's two
 * limits into the gain range its band may take. Serialize writes its own record rather than the
 * parameter list.
 */
#include "model/audiosoundenhancedata.h"

#include "model/paramimage.h"
#include "platform/io/archive.h"

IMPLEMENT_SERIAL(CAudioSoundEnhanceData, CObject, 1)

const ModuleParam CAudioSoundEnhanceData::kParams[] = {ZB_LIMIT_PARAMS(ZB_PARAM_ROW)};

namespace {
// The user EQs start at the record EQ's frequencies.
constexpr BandSetShape kUserEQ[] = {{kRouteUserMusic, 3, FALSE, 1, kEQBandWords, 0, g_RecordScoreEQFreq},
                                    {kRouteUserMic, 3, FALSE, 16, kEQBandWords, 0, g_RecordScoreEQFreq}};
// Gain indexes; the default cut is the bottom of kMaxCutRange, so a fresh row allows the deepest
// cut and no boost.
constexpr short kDefaultMaxGain = 120;  // 0 dB
constexpr short kDefaultMaxCut = 60;    // -12 dB
constexpr short kDefaultCurrent = 60;
// Highest gain 0..+12 dB and deepest cut -12..0 dB, as gain indexes.
constexpr WordRange kMaxGainRange = {kFlatGainIndex, kMaxGainIndex};
constexpr WordRange kMaxCutRange = {60, kFlatGainIndex};
constexpr WordRange kRanges[] = {{0, 4},        kMaxGainRange, kMaxCutRange,  kMaxGainRange, kMaxCutRange,
                                 kMaxGainRange, kMaxCutRange,  kMaxGainRange, kMaxCutRange,  kMaxGainRange,
                                 kMaxCutRange,  kMaxGainRange, kMaxCutRange};
static_assert(std::size(kRanges) == CAudioSoundEnhanceData::kParamCount);
}  // namespace

const ModuleShape CAudioSoundEnhanceData::kShape = {kModuleUserLimits, 1, 1479,    43, kParams, kParamCount,
                                                    nullptr,           0, kUserEQ, 2,  kRanges};

CAudioSoundEnhanceData::CAudioSoundEnhanceData() : CAudioModule(kShape) {
  for (int r = 0; r < kRows; ++r) {
    // Limits sit in gain/cut pairs after GainStep: row 4 (mic mid) uses members 9 and 10, image
    // words 39 and 40.
    const int gain = kMusicBassMaxGain + 2 * r, cut = gain + 1;
    m_nParam[gain] = kDefaultMaxGain;
    m_nParam[cut] = kDefaultMaxCut;
    m_nCurrent[r] = kDefaultCurrent;
    // The graph clamps user-EQ drags against these words before anything is loaded.
    g_ParamImage[kShape.base + kParams[gain].word] = kDefaultMaxGain;
    g_ParamImage[kShape.base + kParams[cut].word] = kDefaultMaxCut;
  }
  // Attached in shape order, so set 0 is the music EQ and set 1 the mic EQ, as kUserEQ lists them.
  AttachBandSet(&m_MusicCurve);
  AttachBandSet(&m_MicCurve);
  BuildBandSet(0, 0);
  BuildBandSet(1, 0);
}

// Each row is maximum gain, current word, maximum cut; the current word is only carried.
WordRange CAudioSoundEnhanceData::GetRecordWordRange(int i) const {
  // Record word 7 is row 2 (music treble), position 1, its current word, which takes any value.
  const int row = i / 3;
  switch (i % 3) {
    case 0:
      return kRanges[kMusicBassMaxGain + 2 * row];
    case 2:
      return kRanges[kMusicBassMaxCut + 2 * row];
    default:
      return kAnyWord;
  }
}

WordRange CAudioSoundEnhanceData::GainBounds(int maxGain, int maxCut) {
  // The low end is the cut limit clamped up to at most the flat index, the high end the gain limit
  // clamped from the flat index up, so low cannot pass high.
  return {kMaxCutRange.Clamp(maxCut), kMaxGainRange.Clamp(maxGain)};
}

WordRange CAudioSoundEnhanceData::GetGainBounds(int row) const {
  // A row outside 0..5 gets the whole gain-index range instead of reading past m_nParam.
  if (row < 0 || row >= kRows) return kGainIndexRange;
  const int gain = kMusicBassMaxGain + 2 * row;
  return GainBounds(m_nParam[gain], m_nParam[gain + 1]);
}

void CAudioSoundEnhanceData::Serialize(CArchive& ar) {
  // Writes 3 * kRows = 18 words, gain, current and cut per row, as GetRecordWordCount says, then
  // both band sets; GainStep is not in the record.
  CObject::Serialize(ar);
  for (int r = 0; r < kRows; ++r) {
    short& gain = m_nParam[kMusicBassMaxGain + 2 * r];
    short& cut = m_nParam[kMusicBassMaxCut + 2 * r];
    if (ar.IsStoring())
      ar << gain << m_nCurrent[r] << cut;
    else
      ar >> gain >> m_nCurrent[r] >> cut;
  }
  SerializeBandSets(ar);
}
