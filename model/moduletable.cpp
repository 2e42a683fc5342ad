/*
 * Answers module-number questions from one constant table of module descriptions, scanned in
 * order. ShapeOfModule finds the description whose channel range holds a number, and BandSetOfKind
 * finds the first band set of a route kind. The block, EQ layout and default-band lookups are
 * built on those two. Nothing but the table is kept, so the answers never change during a run.
 */
#include "model/moduletable.h"

#include "model/audiodynamiceqdata.h"
#include "model/audioechodata.h"
#include "model/audiohideeqdata.h"
#include "model/audiomicdata.h"
#include "model/audiomusicdata.h"
#include "model/audiooutputdata.h"
#include "model/audiorecordscoredata.h"
#include "model/audiosoundenhancedata.h"
#include "model/audiovolsettingdata.h"

namespace {
const ModuleShape* const kShapes[] = {
    &CAudioMusicData::kShape,       &CAudioDynamicEQData::kShape,    &CAudioMICData::kShape,
    &CAudioEchoData::kShape,        &CAudioReverbData::kShape,       &CAudioMainOutData::kShape,
    &CAudioAroundData::kShape,      &CAudioCenData::kShape,          &CAudioSubData::kShape,
    &CAudioRecordScoreData::kShape, &CAudioSoundEnhanceData::kShape, &CAudioHideMusicData::kShape,
    &CAudioHideMICData::kShape,     &CAudioVolSettingData::kShape,
};
}  // namespace

const ModuleShape* ShapeOfModule(int module, int* channel) {
  // Numbers from kBlockModuleCount up, and negatives, are turned away before the scan. A
  // description with firstModule 8 and 4 channels answers 8..11, so module 9 gives channel 1.
  if (module < 0 || module >= kBlockModuleCount) return nullptr;
  for (const ModuleShape* shape : kShapes)
    if (module >= shape->firstModule && module < shape->firstModule + shape->channels) {
      if (channel) *channel = module - shape->firstModule;
      return shape;
    }
  return nullptr;
}

// When two sets share a kind, the first description and set in table order wins.
const BandSetShape* BandSetOfKind(int kind, const ModuleShape** owner, int* set) {
  for (const ModuleShape* shape : kShapes)
    for (int s = 0; s < shape->setCount; ++s)
      if (shape->sets[s].kind == kind) {
        if (owner) *owner = shape;
        if (set) *set = s;
        return &shape->sets[s];
      }
  return nullptr;
}

BOOL GetModuleBlock(int module, ModuleBlock& block) {
  int channel = 0;
  const ModuleShape* shape = ShapeOfModule(module, &channel);
  if (!shape) return FALSE;
  // A later channel of a bands-only description covers just set 0's bands, starting at band 0's
  // first word and spanning band count times stride words.
  if (channel > 0 && shape->laterChannelsBandsOnly) {
    const EQImageLayout layout = BandSetLayout(*shape, 0, channel);
    block = {layout.BandWord(0, 0), shape->sets[0].BandCount() * layout.stride};
  } else {
    // Otherwise channels lie back to back: channel c starts wordsPerChannel * c words after the
    // base.
    block = {shape->base + shape->wordsPerChannel * channel, shape->wordsPerChannel};
  }
  return TRUE;
}

BOOL GetEQImageLayout(int eqType, int channel, EQImageLayout& layout) {
  const ModuleShape* shape = nullptr;
  int set = 0;
  if (!BandSetOfKind(eqType, &shape, &set)) return FALSE;
  // A single-channel EQ ignores the channel, as its block does not move with it.
  const int ch = shape->channels > 1 ? channel : 0;
  // A multi-channel EQ asked for a channel it lacks, such as 2 of a two-channel kind, is refused.
  if (ch < 0 || ch >= shape->channels) return FALSE;
  layout = BandSetLayout(*shape, set, ch);
  return TRUE;
}

const double* GetDefaultEQFreqTable(int kind, int* count) {
  const BandSetShape* set = BandSetOfKind(kind, nullptr, nullptr);
  // A kind with no band set gets a count of 0 and a null table.
  if (count) *count = set ? static_cast<int>(set->defaults.size()) : 0;
  return set ? set->defaults.data() : nullptr;
}
