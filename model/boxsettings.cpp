/*
 * Defines every box-setting mirror and resets it from the same rows of BOX_SETTINGS, so adding a
 * row gives both a definition and a reset.
 */
#include "model/boxsettings.h"

#include "model/stategroup.h"

#define BOX_SETTINGS(X)           \
  X(int, g_MicLink, 0)            \
  X(int, g_MusicLink, 0)          \
  X(int, g_MainOutLink, 0)        \
  X(int, g_AroundLink, 0)         \
  X(int, g_ManualMode, 0)         \
  X(int, g_OutputGroup, 0)        \
  X(int, g_CurModeIndex, 0)       \
  X(int, g_CurHiddenModeIndex, 0) \
  X(int, g_LRIndependent, 0)      \
  X(int, g_ModeRecallHidden, 0)   \
  X(int, g_MusicSourceMax, 5)

BOX_SETTINGS(ZORBEL_STATE_DEFINE)

void ResetBoxSettings() { BOX_SETTINGS(ZORBEL_STATE_RESET) }

// Any other group word, negative ones included, gives 0.
int ValidOutputGroup(int group) { return group == 1 ? 1 : 0; }
