/*
 * Defines program-wide view, link and access variables and the output-group helpers.
 * ValidOutputGroup folds any group to 0 or 1. ShowOutputGroupChannels puts each output page on
 * that group's left channel. Every variable starts at zero except the music and mic side flags,
 * which start at 1.
 */
#include "model/modelglobals.h"

#include "model/datadefine.h"

int g_CurRouteKind = 0;
int g_CurPage = 0;
int g_SoundEnhancePage = 0;
int g_bCurveMouseLeave = 0;
int g_MicLink = 0;
int g_MusicLink = 0;
int g_MainOutLink = 0;
int g_AroundLink = 0;
int g_ManualMode = 0;
int g_OutputGroup = 0;
int g_CurMainOutChannel = 0;
int g_CurAroundChannel = 0;
int g_CurCenChannel = 0;
int g_CurSubChannel = 0;
int g_CurModeIndex = 0;
int g_CurHiddenModeIndex = 0;
int g_LRIndependent = 0;
int g_ModeRecallHidden = 0;

int g_CurMusicChannel = 0;
int g_CurMicChannel = 0;
int g_CurEffectPage = 0;
int g_CurHidePage = 0;
int g_CurVolumePage = 0;
int g_MusicLeft = 1;
int g_MicLeft = 1;
int g_HiddenAccessLevel = 0;
int g_HiddenAccess1 = 0;
int g_HiddenAccess2 = 0;

// Any value other than 1, such as 2 or -1, becomes group 0.
int ValidOutputGroup(int group) { return group == 1 ? 1 : 0; }

void ShowOutputGroupChannels() {
  g_OutputGroup = ValidOutputGroup(g_OutputGroup);
  g_CurMainOutChannel = g_OutputGroup;
  g_CurAroundChannel = g_OutputGroup;
  g_CurCenChannel = g_OutputGroup;
  g_CurSubChannel = g_OutputGroup;
  // Both sided pairs show their left side, so each channel equals the group (0 or 1) rather than
  // group + 2.
  g_MainOutLeft = 1;
  g_AroundLeft = 1;
}
