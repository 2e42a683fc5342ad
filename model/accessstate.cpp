/*
 * Defines the three hidden-access variables with their start values and resets each of them to
 * that value.
 */
#include "model/accessstate.h"

#include "model/stategroup.h"

#define ACCESS_STATE(X)          \
  X(int, g_HiddenAccessLevel, 0) \
  X(int, g_HiddenAccess1, 0)     \
  X(int, g_HiddenAccess2, 0)

ACCESS_STATE(ZORBEL_STATE_DEFINE)

void ResetAccessState() { ACCESS_STATE(ZORBEL_STATE_RESET) }
