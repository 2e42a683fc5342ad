// Link state shared by the command channel, the connection search and the main window, and the
// window messages the answer decoders send to the main window.
//
// The flags are read by one thread and written by another (the USB HID read thread raises some of
// them), so each is a single atomic word, read without the channel's lock.
#pragma once

#include <atomic>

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

// Decoder -> main window, always sent blocking once the channel's lock is released.
#define WM_DEVICE_ONLINE 0x593
#define WM_DEVICE_DISCONNECT 0x594
#define WM_DEVICE_MODE_RECALLED 0x59F
#define WM_HIDDEN_MODE_RECALLED 0x5A0
#define WM_UPLOAD_ALL_DONE 0x5A1
#define WM_DEVICE_KEY_SHIFT 0x5A6

// Highest key-shift position the box reports.
constexpr int kMaxKeyShift = 14;
