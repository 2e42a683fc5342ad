/*
 * Defines each link's idle tick count (start 0) and its status-poll threshold (start
 * kStatusReadIdleTicks) from one X-macro list shared by definition and reset.
 */
#include "link/pacingstate.h"

#include "model/stategroup.h"

#define PACING_STATE(X)                          \
  X(int, g_UsbIdleTicks, 0)                      \
  X(int, g_SerialIdleTicks, 0)                   \
  X(int, g_TcpIdleTicks, 0)                      \
  X(int, g_UsbIdlePoll, kStatusReadIdleTicks)    \
  X(int, g_SerialIdlePoll, kStatusReadIdleTicks) \
  X(int, g_TcpIdlePoll, kStatusReadIdleTicks)

PACING_STATE(ZORBEL_STATE_DEFINE)

void ResetPacingState() { PACING_STATE(ZORBEL_STATE_RESET) }
