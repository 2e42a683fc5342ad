// Program-wide state that other parts of the program own and set but the model reads or mirrors.
// Declared here once so that the model builds and runs on its own.
#pragma once

// Route number of the EQ that the response graph shows and the pages edit (18 = none).
extern int g_CurRouteKind;

// Page shown (set by the page bar) and whether it is the user EQ limits page (1 only while it is).
extern int g_CurPage;
extern int g_SoundEnhancePage;
// The mouse left the response graph; the next mouse move of a page or the main window resets the
// graph's hover and drag state.
extern int g_bCurveMouseLeave;

// Channel coupling (1 = the two channels are edited together) and the output group (0 / 1).
extern int g_MicLink;
extern int g_MusicLink;
extern int g_MainOutLink;
extern int g_AroundLink;
extern int g_ManualMode;
extern int g_OutputGroup;

// The channel each output page shows: main output and surround 0..3 (group + 2 * side), centre
// and subwoofer 0..1 (the group).
extern int g_CurMainOutChannel;
extern int g_CurAroundChannel;
extern int g_CurCenChannel;
extern int g_CurSubChannel;

// The output group as a channel number the pages can use: a group word other than 0 or 1 (the
// box or a file may send one) counts as group 0.
int ValidOutputGroup(int group);

// Points every output page at the current group's left channel and the main output and surround
// pages at the left side, so no page mixes one group's EQ with the other's limiter and delays.
void ShowOutputGroupChannels();

// Mode indexes the system item packets carry (first and second mode list).
extern int g_CurModeIndex;
extern int g_CurHiddenModeIndex;

// Mirrors of system items the main window and pages read.
extern int g_LRIndependent;
extern int g_ModeRecallHidden;

// The channel, microphone or child page the input and hidden pages show.
extern int g_CurMusicChannel;
extern int g_CurMicChannel;
extern int g_CurEffectPage;  // 0 echo A, 1 echo B, 2 reverb
extern int g_CurHidePage;
// 0 main control page, 1 system settings page of the volume panel.
extern int g_CurVolumePage;
// The side the tool strip shows on the music and microphone pages when a pair is not linked.
extern int g_MusicLeft;
extern int g_MicLeft;
// Hidden access state set by the main window's code field and the page bar's "Aux" button.
extern int g_HiddenAccessLevel;
extern int g_HiddenAccess1;
extern int g_HiddenAccess2;
