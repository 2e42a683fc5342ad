#include "model/modelglobals.h"

int g_CurRouteKind = 0;
int g_CurPage = 0;
int g_SoundEnhancePage = 0;
int g_MicLink = 0;
int g_MusicLink = 0;
int g_MainOutLink = 0;
int g_AroundLink = 0;
int g_ManualMode = 0;
int g_OutputGroup = 0;
int g_CurModeIndex = 0;
int g_CurHiddenModeIndex = 0;
int g_LRIndependent = 0;
int g_ModeRecallHidden = 0;
