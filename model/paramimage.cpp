#include "model/paramimage.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "model/stategroup.h"

static_assert(std::endian::native == std::endian::little,
              "the byte views of the image assume a little-endian host");

short g_ParamImage[kParamImageWords];

static BYTE* ImageBytesAt(int word) { return reinterpret_cast<BYTE*>(g_ParamImage) + 2 * word; }

BYTE(&g_ModeNames)
[kModeNameCount][kModeNameBytes] =
    *reinterpret_cast<BYTE (*)[kModeNameCount][kModeNameBytes]>(ImageBytesAt(kWordModeNames));
BYTE(&g_HideModeNames)
[kModeNameCount][kModeNameBytes] =
    *reinterpret_cast<BYTE (*)[kModeNameCount][kModeNameBytes]>(ImageBytesAt(kWordHideModeNames));
BYTE(&g_PanelPassword)
[kPanelPasswordBytes] = *reinterpret_cast<BYTE (*)[kPanelPasswordBytes]>(ImageBytesAt(kWordPanelPassword));
#define NAMES_KNOWN(X)              \
  X(unsigned, g_ModeNamesKnown, 0u) \
  X(unsigned, g_HideModeNamesKnown, 0u)

NAMES_KNOWN(ZORBEL_STATE_DEFINE)

void ResetParamImage() {
  std::fill(std::begin(g_ParamImage), std::end(g_ParamImage), 0);  // zero at start, as every static
  NAMES_KNOWN(ZORBEL_STATE_RESET)
}

namespace {

// Indexed by module number 0..25.
constexpr ModuleBlock kModuleBlocks[kBlockModuleCount] = {
    {0, 95},           // music channel 0 (with the device-wide words 85..94)
    {105, 75},         // music channel 1: its bands only
    {190, 31},         // dynamic EQ
    {221, 115},        // mic A
    {221 + 115, 115},  // mic B
    {451, 49},         // echo A
    {451 + 49, 49},    // echo B
    {549, 46},         // reverb
    {595, 71},         // main output 0..3
    {595 + 71, 71},   {595 + 142, 71}, {595 + 213, 71}, {879, 71},   // surround 0..3
    {879 + 71, 71},   {879 + 142, 71}, {879 + 213, 71}, {1163, 71},  // centre 0, 1
    {1163 + 71, 71},  {1305, 71},                                    // subwoofer 0, 1
    {1305 + 71, 71},  {1447, 32},                                    // recording output
    {1479, 43},                                                      // user EQ limits
    {1522, 26},                                                      // hidden music EQ
    {1548, 26},                                                      // hidden mic EQ A, B
    {1548 + 26, 26},  {1600, 11},                                    // volumes
};

struct EQLayoutRow {
  int eqType;
  int base;
  int perChannel;
  int channels;
  int first;
  int stride;
  int crossover;
};

// The music EQ uses the PC's 95-word channel blocks; channel 1's bands land on module 1's words.
constexpr EQLayoutRow kEQLayouts[] = {
    {0, 0, 95, 2, 10, 5, 4},    {1, 190, 0, 1, 2, 10, -1},   {2, 221, 115, 2, 15, 5, 9},
    {3, 451, 49, 2, 14, 5, 9},  {4, 549, 0, 1, 11, 5, 6},    {5, 595, 71, 4, 21, 5, 16},
    {6, 879, 71, 4, 21, 5, 16}, {7, 1163, 71, 2, 21, 5, 16}, {8, 1305, 71, 2, 21, 5, 16},
    {9, 1447, 0, 1, 17, 5, 12}, {12, 1522, 0, 1, 1, 5, -1},  {13, 1548, 26, 2, 1, 5, -1},
    {14, 1479, 0, 1, 1, 5, -1}, {15, 1479, 0, 1, 16, 5, -1},
};

}  // namespace

int SystemItemWord(int item) {
  switch (item) {
    case 1:
      return kWordSaveMode;
    case 2:
      return kWordCurrentMode;
    case 3:
      return kWordLRIndependent;
    case 4:
      return kWordPanelLock;
    case 20:
      return kWordMusicSourceMax;
    case 21:
      return kWordModeRecallHidden;
    case 33:
      return kWordHideSaveMode;
    case 34:
      return kWordHideCurrentMode;
    default:
      return -1;
  }
}

BOOL GetModuleBlock(int module, ModuleBlock& block) {
  if (module < 0 || module >= kBlockModuleCount) return FALSE;
  block = kModuleBlocks[module];
  return TRUE;
}

BOOL GetEQImageLayout(int eqType, int channel, EQImageLayout& layout) {
  for (const EQLayoutRow& row : kEQLayouts) {
    if (row.eqType != eqType) continue;
    // A single-channel EQ ignores the channel, as its block does not move with it.
    int ch = row.channels > 1 ? channel : 0;
    if (ch < 0 || ch >= row.channels) return FALSE;
    layout = {row.base + row.perChannel * ch, row.first, row.stride, row.crossover};
    return TRUE;
  }
  return FALSE;
}

namespace {
std::uint64_t g_changeMarks = 0;
ChangeMarkListener g_changeListener = nullptr;
void* g_changeListenerContext = nullptr;
}  // namespace

void NoteChangeMark() {
  ++g_changeMarks;
  if (g_changeListener) g_changeListener(g_changeListenerContext);
}

void SetChangeMarkListener(ChangeMarkListener listener, void* context) {
  g_changeListener = listener;
  g_changeListenerContext = listener ? context : nullptr;
}
std::uint64_t ChangeMarks() { return g_changeMarks; }
