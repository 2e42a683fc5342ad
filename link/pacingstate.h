// Pacing state: per link, the ticks the link has been idle and the tick count after which an idle
// link asks the box for its status. The main window's pacing owns it and finds each link's pair in
// the link's entry of the transport table (link/linkport.h); the tests read it. Reset by ResetPacingState,
// which the main window calls as it starts and on every disconnect.
#pragma once

// The idle ticks after which a link asks the box for its status, unless a test sets another.
constexpr int kStatusReadIdleTicks = 55;

extern int g_UsbIdleTicks;
extern int g_SerialIdleTicks;
extern int g_TcpIdleTicks;
extern int g_UsbIdlePoll;
extern int g_SerialIdlePoll;
extern int g_TcpIdlePoll;

// Puts every variable above back to its start value.
void ResetPacingState();
