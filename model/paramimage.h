// The program's copy of the box's parameter memory and the map of its modules.
// Parameter p of module m is word base(m) + p; the system module 30 is addressed by items instead.
#pragma once

#include <cstdint>

#include "model/protocol.h"
#include "platform/core/types.h"

constexpr int kParamImageWords = 1963;

// One process-wide array, zero at start; every word travels low byte first.
extern short g_ParamImage[kParamImageWords];

// Moves whenever a change flag of a parameter object (a module's parameter, a band's field, a
// system setting) turns on. The scan for the next changed word to send skips every object while
// it has not moved since a scan found nothing.
void NoteChangeMark();
std::uint64_t ChangeMarks();
// Called on every NoteChangeMark while set (null clears it): the link's pacing, asleep while
// nothing is to be sent, wakes up through it.
using ChangeMarkListener = void (*)(void* context);
void SetChangeMarkListener(ChangeMarkListener listener, void* context);
// Sets a change flag; one that turns on moves ChangeMarks().
inline void SetChangeFlag(BOOL& flag, BOOL value) {
  flag = value;
  if (value) NoteChangeMark();
}

// Word numbers of the system items.
enum SystemWord {
  kWordModeNames = 1630,         // item 0: 16 names of 20 bytes
  kWordSaveMode = 1790,          // item 1
  kWordCurrentMode = 1791,       // item 2
  kWordLRIndependent = 1792,     // item 3, low byte
  kWordPanelLock = 1793,         // item 4
  kWordPanelPassword = 1794,     // item 5, 4 bytes
  kWordMusicSourceMax = 1799,    // item 20
  kWordModeRecallHidden = 1800,  // item 21
  kWordHideModeNames = 1801,     // item 32: 16 names of 20 bytes
  kWordHideSaveMode = 1961,      // item 33
  kWordHideCurrentMode = 1962,   // item 34
};

// First image word of a two-byte system item's data (items 1-4, 20, 21, 33, 34); -1 for any other
// item, which has no words of its own.
int SystemItemWord(int item);

constexpr int kModeNameCount = 16;
constexpr int kModeNameBytes = 20;
constexpr int kPanelPasswordBytes = 4;

// Byte views of the text fields inside the image.
extern BYTE (&g_ModeNames)[kModeNameCount][kModeNameBytes];
extern BYTE (&g_HideModeNames)[kModeNameCount][kModeNameBytes];
extern BYTE (&g_PanelPassword)[kPanelPasswordBytes];
// Which names of each list hold the linked box's name (bit i: slot i): read from it on this link,
// or given by the user since. The other slots are blank and not the box's.
extern unsigned g_ModeNamesKnown;
extern unsigned g_HideModeNamesKnown;

// Puts the image back as the program starts with it: every word zero, no name known. The
// disconnect keeps the image (the pages go on showing the last box's settings).
void ResetParamImage();

struct ModuleBlock {
  int base;   // first image word
  int words;  // words the box holds for the module
};

// Base and size of a block module (kBlockModuleCount of them); FALSE for any other number. Read from the
// module descriptions (model/moduletable.cpp).
BOOL GetModuleBlock(int module, ModuleBlock& block);

// The two records every EQ block is made of; fields in image order.
struct EQBand {
  short Type;  // 0 bypass, 1 peak, 2 low shelf, 3 high shelf
  short FreqIndex;
  short GainIndex;
  short QIndex;
  short SlopeIndex;
};
constexpr int kEQBandWords = 5;

struct EQCrossover {
  short HighPassType;
  short HighPassFreqIndex;
  short LowPassType;
  short LowPassFreqIndex;
};
constexpr int kEQCrossoverWords = 4;

// Where the bands and the crossover of one EQ (route kind and channel) sit in the image.
struct EQImageLayout {
  int block;      // first word of the channel's block
  int first;      // offset of band 0
  int stride;     // words from one band to the next
  int crossover;  // offset of the crossover record, -1 when the EQ has none

  // Image word of field k (EQBand order) of a band, and of word j (EQCrossover order) of the
  // crossover.
  int BandWord(int band, int k) const { return block + first + stride * band + k; }
  int CrossoverWord(int j) const { return block + crossover + j; }
};

// FALSE for a route kind that has no image block, or a channel it does not have. Read from the
// module descriptions (model/moduletable.cpp).
BOOL GetEQImageLayout(int eqType, int channel, EQImageLayout& layout);
