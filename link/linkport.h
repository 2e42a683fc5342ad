// The transports the link can run on, one small table each: how a packet is written, how the link
// closes, and whether module blocks travel in pieces. The command channel owns the devices and goes
// through this table for every write and close; g_Transport says which entry is in use.
#pragma once

#include "link/linkstate.h"
#include "platform/core/types.h"

class CCommand;

struct LinkPort {
  LinkTransport transport;
  // Module blocks are read and written in 25-word pieces, one report each (USB HID); serial and
  // TCP carry them whole.
  BOOL readsInPieces;
  // Longest packet one write carries.
  int maxPacketBytes;
  // Writes one packet; FALSE when the link is gone and must be dropped.
  BOOL (CCommand::*write)(const BYTE* bytes, int length);
  // Closes the transport's device.
  void (CCommand::*close)();
};

// The entry of `transport` (kTransportUsb, kTransportSerial, kTransportTcp); serial for any other.
const LinkPort& LinkPortOf(int transport);
// The entry of the transport the link uses (or used last).
const LinkPort& LinkPortInUse();
// Makes `transport` the one in use; called when a link is taken over.
void UseLinkPort(int transport);
