/*
 * Defines and resets the view-state group from one list, so each variable starts and resets to the
 * same value.
 */
#include "model/viewstate.h"

#include "model/boxsettings.h"
#include "model/stategroup.h"
#include "model/viewtable.h"

// The route and page start on music; both output sides start on the left (1).
#define VIEW_STATE(X)                 \
  X(int, g_CurRouteKind, kRouteMusic) \
  X(int, g_CurPage, kPageMusic)       \
  X(int, g_SoundEnhancePage, 0)       \
  X(int, g_bCurveMouseLeave, 0)       \
  X(int, g_CurMainOutChannel, 0)      \
  X(int, g_CurAroundChannel, 0)       \
  X(int, g_CurCenChannel, 0)          \
  X(int, g_CurSubChannel, 0)          \
  X(int, g_CurMusicChannel, 0)        \
  X(int, g_CurMicChannel, 0)          \
  X(int, g_CurEffectPage, 0)          \
  X(int, g_CurHidePage, 0)            \
  X(int, g_MainOutLeft, 1)            \
  X(int, g_AroundLeft, 1)

VIEW_STATE(ZORBEL_STATE_DEFINE)

void ResetViewState() { VIEW_STATE(ZORBEL_STATE_RESET) }
