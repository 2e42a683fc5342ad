// View state: what the main window shows. The view table (model/viewtable.h) writes it for the
// page bar, the tool strip and the pages; the graph and the pages read it and hand the route shown
// to the EQ band where a rule of the band depends on it (a linked mic B's flags, the user EQ limits
// of a drag); the model neither reads nor writes it. Reset by ResetViewState; the program starts with these
// values and the disconnect leaves them.
#pragma once

// Route kind of the EQ that the response graph shows and the pages edit (18 = none).
extern int g_CurRouteKind;
// Page shown and whether it is the user EQ limits page (1 only while it is); both written by
// SetViewPage only.
extern int g_CurPage;
extern int g_SoundEnhancePage;
// The mouse left the response graph; the next mouse move of a page or the main window resets the
// graph's hover and drag state.
extern int g_bCurveMouseLeave;

// The channel each output page shows: main output and surround 0..3 (group + 2 * side), centre
// and subwoofer 0..1 (the group).
extern int g_CurMainOutChannel;
extern int g_CurAroundChannel;
extern int g_CurCenChannel;
extern int g_CurSubChannel;

// The channel, microphone or child page the input and hidden pages show.
extern int g_CurMusicChannel;
extern int g_CurMicChannel;
extern int g_CurEffectPage;  // 0 echo A, 1 echo B, 2 reverb
extern int g_CurHidePage;
// The side the tool strip shows when a pair is not linked (1 left): main output and surround pages.
extern int g_MainOutLeft;
extern int g_AroundLeft;

// Puts every variable above back to its start value.
void ResetViewState();
