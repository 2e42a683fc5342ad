// Box settings: the program's mirrors of settings the box keeps in its memory (channel coupling,
// output groups, mode numbers, sources). Loading the parameter image sets them; the pages and the
// tool strip change them with the user's edits. Reset by ResetBoxSettings; the program starts with
// these values and the disconnect leaves them (the image stays as well).
#pragma once

// Channel coupling (1 = the two channels are edited together) and the output group (0 / 1).
extern int g_MicLink;
extern int g_MusicLink;
extern int g_MainOutLink;
extern int g_AroundLink;
extern int g_ManualMode;
extern int g_OutputGroup;

// Mode indexes the system item packets carry (first and second mode list).
extern int g_CurModeIndex;
extern int g_CurHiddenModeIndex;

// Mirrors of system items the main window and pages read.
extern int g_LRIndependent;
extern int g_ModeRecallHidden;
// Music sources the box offers.
extern int g_MusicSourceMax;

// Puts every variable above back to its start value.
void ResetBoxSettings();

// The output group as a channel number the pages can use: a group word other than 0 or 1 (the
// box or a file may send one) counts as group 0.
int ValidOutputGroup(int group);
