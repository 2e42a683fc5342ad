// The transports the link can run on, one entry each: how the link is taken over, how a packet is
// written, how the link closes, how its pacing ticks and what its disconnect does beyond the common
// part. The command channel owns the devices and goes through this table for every open, write and
// close; the main window paces and drops the link in use through the same entry. g_Transport says
// which entry is in use.
#pragma once

#include <span>

#include "link/linkstate.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CCommand;
class CWnd;

struct LinkPort {
  LinkTransport transport;
  // Module blocks are read and written in 25-word pieces, one report each (USB HID); serial and
  // TCP carry them whole.
  BOOL readsInPieces;
  // Longest packet one write carries.
  int maxPacketBytes;
  // The main window's timer that paces this link; each link has its own, so a tick names its link.
  UINT_PTR pacingTimer;
  // The link's pacing counters (link/pacingstate.h): ticks spent idle, and after how many an idle
  // link reads the box's status.
  int* idleTicks;
  int* idlePoll;
  // Takes over the link the search found (`portName`, events to `window`: the serial port only);
  // FALSE when it does not open. Null: the device is already open (USB HID opens as the box arrives).
  BOOL (CCommand::*open)(const CString& portName, CWnd* window);
  // Writes one packet; FALSE when the link is gone and must be dropped.
  BOOL (CCommand::*write)(const BYTE* bytes, int length);
  // Closes the transport's device; TRUE unless a serial port was not open.
  BOOL (CCommand::*close)();
  // Dropping the link enables the main window again unless the panel lock holds it.
  BOOL enablesWindowOnDrop;
};

// Every transport's entry.
std::span<const LinkPort> LinkPorts();
// The entry of `transport` (kTransportUsb, kTransportSerial, kTransportTcp); serial for any other.
const LinkPort& LinkPortOf(int transport);
// The entry whose pacing timer is `timer`; null for any other timer.
const LinkPort* LinkPortOfTimer(UINT_PTR timer);
// The entry of the transport the link uses (or used last).
const LinkPort& LinkPortInUse();
// Makes `transport` the one in use (g_Transport, and g_LinkStage after the search); called when a
// link is taken over.
void UseLinkPort(int transport);

// ---- The connection search's stage (g_LinkStage)
// The search tries the transports in this table's order; the stage names the one it tries by its
// transport, kSearchDone once it tried the last one.
constexpr int kSearchDone = 4;
// Where the next search starts: USB HID while its device is open, else the entry after it.
void StartSearchAt(BOOL usbOpen);
// The search moves on to the next entry of the table, or is done after the last.
void AdvanceSearch();
