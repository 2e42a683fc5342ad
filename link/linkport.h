// The transports the link can run on, one entry each: how the link is taken over, how a packet is
// written, how the link closes, how its pacing ticks and what its disconnect does beyond the common
// part. The command channel owns the devices and goes through this table for every open, write and
// close; the main window paces and drops the link in use through the same entry; the connection
// search tries the entries in the table's order (g_LinkStage) and hands over the one that answered
// by its entry's code. g_Transport says which entry is in use.
#pragma once

#include <span>

#include "link/linkstate.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CCommand;
class CWnd;

// What the connection search does on each of its steps while it tries a transport; the search
// window implements it, and each transport's entry names its own step.
class CLinkSearchSteps {
 public:
  virtual void StepUsb() = 0;
  virtual void StepSerial() = 0;
  virtual void StepTcp() = 0;

 protected:
  ~CLinkSearchSteps() = default;
};

// The search hands a serial link over by its port's index in the port list; every other transport
// by a code of its own from here on, so the list holds fewer ports than this.
constexpr int kHandOverCodes = 1000;
// The serial entry's hand-over code: it has none of its own.
constexpr int kHandOverByPortIndex = -1;

struct LinkPort {
  LinkTransport transport;
  // What the search hands this link over as (CLinkHost::ConnectVia).
  int handOverCode;
  // The search's step while it tries this transport.
  void (CLinkSearchSteps::*searchStep)();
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
// The entry the search hands over as `code`; serial for a port index or any other code.
const LinkPort& LinkPortHandedOver(int code);
// The entry whose pacing timer is `timer`; null for any other timer.
const LinkPort* LinkPortOfTimer(UINT_PTR timer);
// The entry of the transport the link uses (or used last).
const LinkPort& LinkPortInUse();
// Makes `transport` the one in use (g_Transport, and g_LinkStage until the next search starts);
// called when a link is taken over.
void UseLinkPort(int transport);
