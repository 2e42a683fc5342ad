/*
 * Fills in the dynamic EQ's tables and its own change scan. Its fifteen parameter slots are
 * array-major (slot = array × 3 + band), and Row maps each slot to a word inside its band's ten
 * words, with the slot as its flag. The file record reads the same slots band-major through
 * kRecord. The constructor puts each array's default into every band and builds the one band set;
 * TakeChanged then hands out one changed word per call.
 */
#include "model/audiodynamiceqdata.h"

#include "model/paramimage.h"

IMPLEMENT_SERIAL(CAudioDynamicEQData, CObject, 1)

namespace {
constexpr short kOffset[] = {1, 7, 8, 9, 10};  // WorkType, Threshold, Attack, Release, Ratio
constexpr short kDefault[] = {0, 20, 6, 0, 1};
constexpr int kBandWords = 10;

// Slot 7 is array 2 (Attack), band 1: word 10 × 1 + 8 = 18, flag 7.
constexpr ModuleParam Row(int slot) {
  const int array = slot / CAudioDynamicEQData::kBands, band = slot % CAudioDynamicEQData::kBands;
  return {static_cast<short>(kBandWords * band + kOffset[array]), static_cast<short>(slot)};
}

// The record is band-major: the five values of band 0, then band 1, then band 2.
constexpr BYTE kRecord[] = {0, 3, 6, 9, 12, 1, 4, 7, 10, 13, 2, 5, 8, 11, 14};

// Three filters without crossover; band b's EQ words start at word 2 + 10b.
constexpr BandSetShape kDynamicEQ = {kRouteDynamicEQ, CAudioDynamicEQData::kBands, FALSE, 2, kBandWords, 0,
                                     g_DynamicEQFreq};

// WorkType, Threshold, Attack, Release, Ratio: each of the three bands alike.
constexpr WordRange kArrayRange[] = {{0, 2}, {0, 60}, kAttackRange, kReleaseRange, kRatioRange};
// Array-major like the slots: each array's range three times, once per band.
constexpr WordRange kRanges[] = {kArrayRange[0], kArrayRange[0], kArrayRange[0], kArrayRange[1],
                                 kArrayRange[1], kArrayRange[1], kArrayRange[2], kArrayRange[2],
                                 kArrayRange[2], kArrayRange[3], kArrayRange[3], kArrayRange[3],
                                 kArrayRange[4], kArrayRange[4], kArrayRange[4]};
static_assert(std::size(kRanges) == CAudioDynamicEQData::kParamCount);
}  // namespace

const ModuleParam CAudioDynamicEQData::kParams[] = {Row(0),  Row(1),  Row(2),  Row(3),  Row(4),
                                                    Row(5),  Row(6),  Row(7),  Row(8),  Row(9),
                                                    Row(10), Row(11), Row(12), Row(13), Row(14)};

const ModuleShape CAudioDynamicEQData::kShape = {kModuleDynamicEQ, 1, 190,         31, kParams, kParamCount,
                                                 kRecord,          0, &kDynamicEQ, 1,  kRanges};

CAudioDynamicEQData::CAudioDynamicEQData() : CAudioEQModule(kShape) {
  for (int a = 0; a < kArrayCount; ++a)
    for (int b = 0; b < kBands; ++b) m_nParam[Slot(a, b)] = kDefault[a];
  BuildBandSet(0, 0);
}

// Band by band: its five parameters first, then its EQ record's five words.
BOOL CAudioDynamicEQData::TakeChanged(ScanWrite& out) {
  // Each call restarts at band 0, returns the first raised flag and clears it. A raised Threshold
  // of band 1 (slot 4) goes out as word 17; band 1's gain goes out as word 2 + 10 + 2 = 14, its
  // value read from the image.
  for (int b = 0; b < kBands; ++b) {
    for (int a = 0; a < kArrayCount; ++a) {
      const int p = Slot(a, b);
      if (!m_bChanged[p]) continue;
      m_bChanged[p] = FALSE;
      return TakeWord(out, kParams[p].word, static_cast<WORD>(m_nParam[p]));
    }
    for (int k = 0; k < 5; ++k) {
      if (!TakeBandFlag(0, b, k)) continue;
      const int word = kDynamicEQ.firstBandWord + kDynamicEQ.bandStride * b + k;
      return TakeWord(out, word, static_cast<WORD>(g_ParamImage[GetBlock() + word]));
    }
  }
  return FALSE;
}
