// Recorder state: the recorder the main window owns and what the tool strip's spectrum and capture
// buttons show of it. The main window sets the recorder as it starts; the tool strip's buttons
// change the rest. Reset by ResetRecorderState, which the main window calls as it shuts down (the
// recorder goes with it); the disconnect leaves it.
#pragma once

class CRecorder;

extern CRecorder* g_pRecorder;
extern int g_RecorderOpen;
extern int g_Recording;
// The spectrum: 0 off, 1 running, 2 frozen (COtherDlg::SpectrumState).
extern int g_SpectrumState;

// Puts every variable above back to its start value.
void ResetRecorderState();
