/*
 * Defines the recorder state from one list of type, name and start value per variable;
 * ResetRecorderState reuses the same list to restore each value.
 */
#include "app/recorderstate.h"

#include "model/stategroup.h"

#define RECORDER_STATE(X)             \
  X(CRecorder*, g_pRecorder, nullptr) \
  X(int, g_RecorderOpen, 0)           \
  X(int, g_Recording, 0)              \
  X(int, g_SpectrumState, 0)

RECORDER_STATE(ZORBEL_STATE_DEFINE)

void ResetRecorderState() { RECORDER_STATE(ZORBEL_STATE_RESET) }
