// Link state shared by the command channel, the connection search and the main window. The window
// messages the answer decoders send to the main window are in the one registry, model/appmessages.h.
//
// The flags are written and read on the UI thread: every decoder runs there (the USB HID read thread
// only hands its reports over, link/usbhid.h). Each is a single atomic word, read without the
// channel's lock.
//
// Three groups, by how long they live:
// - the link sequences, reset by the command channel whenever a link starts or ends
//   (ResetLinkSequences, from CCommand::ResetLink);
// - the link state (whether a link is up, the box's answer, and the sequences), reset by every
//   disconnect (ResetLinkState);
// - the search state, kept from one link to the next: which transport the last link used, the
//   search stage and the flags only the search reads and clears (ResetSearchState; the program
//   starts with these values, the tests reset them).
#pragma once

#include <atomic>
#include <cstddef>

#include "model/appmessages.h"  // the decoders' messages to the main window
#include "platform/core/types.h"

// Link in use: 0 USB HID, 1 serial, 2 TCP. Each has its entry in the transport table
// (link/linkport.h); this is the one name of a transport.
enum LinkTransport { kTransportUsb = 0, kTransportSerial = 1, kTransportTcp = 2 };

// ---- Link sequences -----------------------------------------------------------------------------

// Sequences the main window has started and the decoders end.
extern std::atomic<BOOL> g_UnlinkWait;
extern std::atomic<BOOL> g_RecallModeWait;
extern std::atomic<BOOL> g_RecallHideModeWait;
extern std::atomic<BOOL> g_WriteAllWait;

// Puts the link sequences back to their start values (none running).
void ResetLinkSequences();

// ---- Link state ---------------------------------------------------------------------------------

// 1 while a link is up.
extern std::atomic<int> g_Connected;
// The box answered a link request (or acknowledged any packet).
extern std::atomic<BOOL> g_LinkAnswered;

// Puts the link state back to its start values: no link, no answer, and the link sequences.
void ResetLinkState();

// ---- Search state -------------------------------------------------------------------------------

extern std::atomic<int> g_Transport;

struct LinkPort;
class CConnectDlg;

// The connection search's stage: the transport table's entry it tries, in the table's order; none
// once it tried the last. It outlives each search: the main window says where the next one starts,
// every ending of a search puts it back on the first entry, and a link handed over is the stage
// until the next start. Only the search moves it on, and only the hand-over names the link in use.
class CLinkStage {
 public:
  // Where the next search starts: USB HID while its device is open, else the entry after it.
  void StartAt(BOOL usbOpen);
  // The entry the search tries (between searches: where the next one starts, or the link in use);
  // null once the search tried the last.
  const LinkPort* Port() const;

 private:
  friend class CConnectDlg;
  friend void UseLinkPort(int transport);

  // The search moves on to the next entry of the table, or is done after the last.
  void Advance();
  void Use(const LinkPort& port);

  // Index of the entry in the transport table; the table's size once the search is done.
  std::size_t m_nEntry = 0;
};

// The program's one search stage, written and read on the UI thread.
extern CLinkStage g_LinkStage;
// Link flags only the USB HID link raises (read and cleared by the connection search).
// The box acknowledged the link request over USB HID.
extern std::atomic<BOOL> g_HidAnswered;
// The box answered the link request with "wait" (EE BB before the link is up, or EE DD).
extern std::atomic<BOOL> g_LinkWait;
// The slot after the last name answer of each list.
extern int g_ModeNameRecvIndex;
extern int g_HideModeNameRecvIndex;

// Puts the search state back to its start values.
void ResetSearchState();

// Byte of the status answer's data that holds the key-shift position, and the highest position
// the box reports.
constexpr int kStatusKeyShiftByte = 10;
constexpr int kMaxKeyShift = 14;
