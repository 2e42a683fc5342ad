// Link state shared by the command channel, the connection search and the main window. The window
// messages the answer decoders send to the main window are in the one registry, model/appmessages.h.
//
// The flags are written and read on the UI thread: every decoder runs there (the USB HID read thread
// only hands its reports over, link/usbhid.h). Each is a single atomic word, read without the
// channel's lock.
#pragma once

#include <atomic>

#include "model/appmessages.h"  // the decoders' messages to the main window
#include "platform/core/types.h"

// Link in use: 0 USB HID, 1 serial, 2 TCP.
enum LinkTransport { kTransportUsb = 0, kTransportSerial = 1, kTransportTcp = 2 };

extern std::atomic<int> g_Transport;
// 1 while a link is up.
extern std::atomic<int> g_Connected;
// The box answered a link request (or acknowledged any packet).
extern std::atomic<BOOL> g_LinkAnswered;
// Search stage while searching, then the link in use.
extern std::atomic<int> g_LinkStage;
// Resends of the queue head; the pacing counts, a taken answer resets it.
extern std::atomic<BYTE> g_ResendCount;

// Sequences the main window has started and the decoders end.
extern std::atomic<BOOL> g_UnlinkWait;
extern std::atomic<BOOL> g_RecallModeWait;
extern std::atomic<BOOL> g_RecallHideModeWait;
extern std::atomic<BOOL> g_WriteAllWait;

// The slot the next name answer of each list would fill when its request gives none.
extern int g_ModeNameRecvIndex;
extern int g_HideModeNameRecvIndex;

// Highest key-shift position the box reports.
constexpr int kMaxKeyShift = 14;
