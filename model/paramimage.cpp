/*
 * Holds the parameter image and the change-mark counter. The image is one short array from which
 * the system items and text fields are carved by word number. The name and password arrays are
 * byte references into that same storage, so writing a name changes the words that are sent.
 * NoteChangeMark bumps the counter and calls the installed listener in the same call.
 */
#include "model/paramimage.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "model/stategroup.h"

static_assert(std::endian::native == std::endian::little,
              "the byte views of the image assume a little-endian host");

short g_ParamImage[kParamImageWords];

// The byte offset is twice the word number, so word 1630 starts at byte 3260.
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

// Defines both known-name masks with start value 0, so no slot counts as the box's.
NAMES_KNOWN(ZORBEL_STATE_DEFINE)

void ResetParamImage() {
  std::fill(std::begin(g_ParamImage), std::end(g_ParamImage), 0);  // zero at start, as every static
  // After a reset every name slot counts as blank, not as the box's.
  NAMES_KNOWN(ZORBEL_STATE_RESET)
}

int SystemItemWord(int item) {
  switch (item) {
    case kSaveModeItem:
      return kWordSaveMode;
    case kCurrentModeItem:
      return kWordCurrentMode;
    case kLRIndependentItem:
      return kWordLRIndependent;
    case kPanelLockItem:
      return kWordPanelLock;
    case kMusicSourceMaxItem:
      return kWordMusicSourceMax;
    case kModeRecallHiddenItem:
      return kWordModeRecallHidden;
    case kSaveHideModeItem:
      return kWordHideSaveMode;
    case kCurrentHideModeItem:
      return kWordHideCurrentMode;
    // Items 0, 5 and 32 (names and password) and any unknown item get -1.
    default:
      return -1;
  }
}

namespace {
std::uint64_t g_changeMarks = 0;
ChangeMarkListener g_changeListener = nullptr;
void* g_changeListenerContext = nullptr;
}  // namespace

void NoteChangeMark() {
  // The counter moves before the listener runs, so a listener that reads ChangeMarks sees the new
  // value.
  ++g_changeMarks;
  if (g_changeListener) g_changeListener(g_changeListenerContext);
}

void SetChangeMarkListener(ChangeMarkListener listener, void* context) {
  g_changeListener = listener;
  // Clearing the listener also drops its context, so an old context is never passed to a new null
  // listener.
  g_changeListenerContext = listener ? context : nullptr;
}
std::uint64_t ChangeMarks() { return g_changeMarks; }
