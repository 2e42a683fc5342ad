// The command channel: the queue of outgoing packets (stop-and-wait, one in flight), the reply
// state the answer decoders share, and the serial port the packets leave by.
//
// Every decoder runs on the UI thread, the thread that makes the channel: the serial decoder from the
// serial kit's notice, the TCP decoder from the socket's receive notice, the USB HID decoder from the
// wake-up the HID read thread posts once it has put a report in its inbox (link/usbhid.h). No worker
// thread decodes or calls into the channel.
//
// One recursive lock guards the queue and its records, the reply state, the image words and name
// lists the decoders write, and the pacing's count and measure. Callers that use a record from GetHead hold
// it (Lock / Unlock, or CSingleLock on GetLock()) until they are done with that record. A decoder sends no
// window message while it holds the lock: it notes the messages an answer calls for and sends them
// once it has let go. The handlers they reach (message boxes, the next link's set-up) run inside that
// SendMessage, a direct call on the UI thread.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "link/answerwaits.h"
#include "link/namereadback.h"
#include "link/packetkinds.h"
#include "link/senddata.h"
#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"
#include "platform/thread/sync.h"

class CAudioData;
class CClientSocket;
class CSerialPortWnd;
class CUSBHid;
class CWnd;

// The outgoing packets, oldest (the head) first. Holds CSendData records; the channel owns them.
class CSendDataQueue : public CObArray {};

// Window messages an answer calls for, in the order they are to be sent.
struct LinkNotices {
  struct Notice {
    UINT message;
    WPARAM wParam;
  };
  Notice items[4];
  int count = 0;
  void Add(UINT message, WPARAM wParam = 0) {
    if (count < 4) items[count++] = Notice{message, wParam};
  }
};

// What a tick of the pacing leaves: the link goes on, or it is to be dropped because a write or read
// failed, the head stayed unanswered through every resend, or the box agreed to unlink.
enum class PaceResult { kPacing, kLinkWent, kNoAnswer, kUnlinked };

// Where the bytes being decoded came from: the status answer tells the main window only over serial.
enum class ReplySource { kSerial, kTcp };

class CCommand : public CObject {
 public:
  // What the reply buffers are blanked with.
  static constexpr BYTE kBlank = 0x20;
  static constexpr int kReplyBytes = 2000;
  static constexpr int kHidBlockBytes = 300;
  static constexpr int kSerialReadBytes = 400;
  // A write only hands bytes to the driver; a port that takes nothing for this long is stuck, and the
  // pacing's resend covers the packet without holding the window up for seconds.
  static constexpr DWORD kSerialWriteTimeoutMs = 100;
  static constexpr DWORD kSerialReadTimeoutMs = 200;

  // `serialPort` is the application's serial-port object (not owned; may be null when the program
  // has none). The constructing thread is taken as the UI thread.
  explicit CCommand(CSerialPortWnd* serialPort = nullptr);
  ~CCommand() override;

  // ---- Queue -------------------------------------------------------------------------------
  // Appends the record (the queue owns it from now on) and returns its index; null is refused (-1).
  int AddCommand(CSendData* data);
  int GetQueueCount();
  // The head, not removed; null (with an assertion) when the queue is empty.
  CSendData* GetHead();
  // Deletes the head if there is one, then resets the reply state and the head's resend count.
  void PopHead();
  // Deletes every record and resets the reply state; with an empty queue it does nothing.
  void ClearQueue();
  // Called on the adding thread after every AddCommand while set (null clears it): the link's
  // pacing, asleep while nothing is to be sent, wakes up through it.
  using QueuedListener = void (*)(void* context);
  void SetQueuedListener(QueuedListener listener, void* context);
  // What the queue holds, head first.
  std::vector<QueuedPacket> QueuedPackets();
  // Removes every read from the queue but the channel's own checks (CSendData::IsCheck), the head
  // too when it is one, written or not: a late answer to it carries data, which answers no write
  // and is dropped. Returns how many went.
  int DropReads();

  // ---- Reply state -------------------------------------------------------------------------
  // Empties the reply state (count 0, the buffer blanked with spaces). The serial port's buffers
  // are purged too, but only on the UI thread, which alone opens and closes the port.
  void ResetReceive();
  // Everything a dropped link leaves behind: the queue, the reply state, the USB HID reassembly, the
  // pacing's count and measure, every wait flag of the sequences, the mode names, the answers still
  // owed and what may have been confirmed wrongly.
  void ResetLink();

  // The head may not go out yet: an answer owed to an earlier write could be taken for it
  // (CAnswerWaits::HoldsFor). A head such an answer cannot end (a read after a write, or a read
  // whose answer names another block or item) goes out at once; a write that needs a fence first
  // gets one in front of it.
  BOOL HoldsWrites();

  // How long the box's answers may take on this link, and which write an answer may be for.
  CAnswerWaits& AnswerWaits() { return m_waits; }

  // Short acknowledgements (EE BB, EE CC) received on any link since the channel was made, those set
  // aside included: the search counts the answers to its own link requests with it.
  int GetAcknowledgements();
  // A write was confirmed by an answer that may have been another write's, and is not settled yet
  // (CAnswerWaits): an ending waits for that before it says what the box confirmed.
  BOOL InDoubt();
  // Modules of block writes confirmed so and not settled yet: not on the box as far as known.
  std::uint32_t UnsureBlocks();
  // Modules of block writes not surely on the box: still queued, or confirmed unsure (UnsureBlocks).
  std::uint32_t BlocksNotSurelyConfirmed();

  // ---- The link's devices (linkport.cpp) -----------------------------------------------------
  // Takes over the link of `transport` (linkport.h) the search found: `portName` and `window` are
  // the serial port's. FALSE when it does not open; the log says why.
  BOOL OpenLink(int transport, const CString& portName, CWnd* window);
  // Marks the head written and writes it over `transport`; the bytes go out after the lock is let
  // go, since a blocking write may handle messages. FALSE when the write failed and the link must be
  // dropped; TRUE with an empty queue. `windows` FALSE: no window runs any more, and no write may
  // wait handling window messages.
  BOOL WriteHead(int transport, BOOL windows = TRUE);
  // Closes the device of `transport`; TRUE unless a serial port was not open.
  BOOL CloseLink(int transport);
  // Opens the box's USB HID node by the build's ids and starts reading it; FALSE when it is absent.
  BOOL OpenUsb();
  // The TCP link the head goes out by; not owned.
  void SetClientSocket(CClientSocket* socket) { m_pClientSocket = socket; }
  BOOL TakeSerial(const CString& portName, CWnd* window);
  BOOL TakeTcp(const CString& portName, CWnd* window);
  BOOL WriteSerial(const BYTE* bytes, int length);
  BOOL WriteTcp(const BYTE* bytes, int length);
  BOOL WriteUsb(const BYTE* bytes, int length);
  BOOL CloseTcp();
  BOOL CloseUsb();

  // ---- Serial port -------------------------------------------------------------------------
  // Opens "\\.\" + portName at 115200 8N1 without handshaking, all events reported to `pWnd`.
  // 0 on any failure; a port that refuses its settings is closed again, so no other program is kept
  // from it.
  BOOL OpenSerialPort(const CString& portName, CWnd* pWnd);
  // Writes to the log that the port could not be opened, with the port's own reason (a refusal
  // names the group that may use it).
  void LogSerialOpenFailure(const CString& portName) const;
  // 1 when a port was open and is now closed.
  BOOL CloseSerialPort();
  // Writes the head to the port in one write (WriteHead). Always 1: a lost write is covered by the
  // pacing's resend.
  BOOL SendHeadSerial();

  // ---- Answer decoders ---------------------------------------------------------------------
  // Reads what the port has (up to 400 bytes, 200 ms) and decodes it. Returns 0.
  int ReceiveSerial();
  // Decodes `count` bytes just received over TCP and blanks them in the caller's buffer. Returns 0.
  int ReceiveTcp(BYTE* bytes, int count);
  // The decoding step under both and the ending without windows: appends `count` bytes read from
  // the link to the reply state, decodes, and notes the messages to send instead of sending them.
  // Takes the lock itself.
  void TakeReadBytes(const BYTE* bytes, int count, ReplySource source, LinkNotices& notices);
  // Sends the noted messages to the main window; each handler has run when SendMessage returns. The
  // caller must have let go of the lock.
  static void SendNotices(const LinkNotices& notices);

  // ---- USB HID (commandhid.cpp) --------------------------------------------------------------
  // The link the head goes out by over USB HID; not owned.
  void SetUSBHid(CUSBHid* usbHid) { m_pUSBHid = usbHid; }
  // Writes the head as one 65-byte output report (WriteHead). Always 1: a packet that does not fit
  // one report is not written (a programming error, asserted) and the pacing's time-out covers it.
  BOOL SendHeadHid();
  // Decodes one input report (65 bytes: report id, then the 64 bytes the box sent) and then sends
  // the messages it calls for. Shorter buffers are ignored. Returns 0.
  int ReceiveHid(const BYTE* report, int length);
  // The decoding step under it: takes the lock and notes the messages instead of sending them.
  void TakeHidReport(const BYTE* report, int length, LinkNotices& notices);

  // ---- Pacing (commandpacing.cpp) ------------------------------------------------------------
  // How often a written packet unanswered for the link's answer wait (CAnswerWaits) is written
  // again.
  static constexpr int kMaxResends = 5;
  // One tick of the stop-and-wait pacing over `transport`, the one rule of every sender (the main
  // window's pacing timer and the ending without windows): a head not yet written goes out, unless
  // an answer still owed to a packet before could take it (HoldsWrites); a written head counts the
  // tick and, unanswered after the link's answer wait, is written again, up to kMaxResends times.
  // Only an answer to the head itself ends it (the decoders), so every packet popped is one the box
  // took.
  PaceResult PaceQueue(int transport);
  // The same tick for an ending where no window can run any more (the display went): first takes
  // in what `transport` brought, on the calling thread and sending none of the messages the
  // answers call for, then paces, then sleeps one tick on the program's clock. kUnlinked once the
  // box agreed to end the link (nothing more goes out on it); what the box did not confirm stays
  // queued. The messages the answers called for, which are not sent, are added to `notices`.
  PaceResult PaceWithoutWindows(int transport, LinkNotices* notices = nullptr);

  // ---- Lock --------------------------------------------------------------------------------
  CCriticalSection& GetLock() { return m_lock; }

  // ---- Fields ------------------------------------------------------------------------------
  int m_nReplyLen = 0;
  BYTE m_byReply[kReplyBytes];
  BYTE m_byHidBlock[kHidBlockBytes] = {};
  CSendDataQueue m_queue;
  CSerialPortWnd* m_pSerialPort = nullptr;

 private:
  void Decode(ReplySource source, LinkNotices& notices);
  void DecodeShort(LinkNotices& notices);
  // FALSE when the frame's bytes were set aside and what follows them is to be decoded too.
  BOOL DecodeFrame(int total, ReplySource source, LinkNotices& notices);
  const CSendData* PeekHead();
  BOOL HeadIsRead();
  // The head has gone out at least once and so may be answered.
  BOOL HeadWritten();
  // Bytes of an answer are still coming in: the head's wait counts only silence.
  void NoteAnswerArriving();
  BOOL FrameAnswersHead(int total, int block, int item);
  BOOL StoreEarlierRead(int total, int block);
  // The answer to the head's name read of `list` (namereadback.h), taken and the head popped; FALSE
  // when it may be an answer still owed to an earlier read of that list, counted as that one.
  BOOL TakeName(int list, const BYTE* name);
  // Puts a read of the other list's name in front of a next name read of `list` (namereadback.h).
  void QueueNameFence(int list);
  // A new record: the 9-byte read `request` with byte `at` set to `value` and its checksum made anew.
  static CSendData* NewReadLike(const BYTE* request, int at, BYTE value);
  // A check of the channel's own (CSendData::IsCheck): the read B0 1E 10 `block` `start`.
  static CSendData* NewCheckRead(BYTE block, BYTE start);
  void AcknowledgeHead();
  BOOL HeadIsUnlinkRequest();
  void DeleteRecords();
  PaceResult Pace(int transport, BOOL windows);
  // Decodes all that `transport` has brought, without waiting; FALSE when the link is gone. No
  // window is touched.
  BOOL ReadWithoutWindows(int transport, LinkNotices& notices);
  // A short answer that is not the head's: counted off an owed one.
  void TakeShortNotForHead();
  // Puts in front what settles the writes confirmed unsure (CAnswerWaits): a read of each block,
  // compared with what was written, and the other writes again after a fence; or a fence alone in
  // front of a write that needs one.
  void SettleDoubts();
  // The head is one of the channel's block checks: its answer's `bytes` of `data` are compared
  // with what was written, and a block that differs goes out again. FALSE for any other head.
  BOOL TakeCheckAnswer(const BYTE* data, int bytes, LinkNotices& notices);
  // Removes the first `count` bytes of the reply buffer; the port is not purged.
  void DropReply(int count);
  // Forgets the module reads of the read-back that have left the queue and the HID block being built.
  void ForgetReads();

  // A stored module block may end a sequence: the volumes a mode recall or a write-all, the
  // second hidden microphone EQ a hidden mode recall. Both decoders report it here.
  static void NoteBlockStored(BOOL volumes, BOOL lastHidden, LinkNotices& notices);
  void DecodeHidFrame(const BYTE* frame, LinkNotices& notices);
  void DecodeHidPiece(const BYTE* frame, int dataBytes, LinkNotices& notices);
  void DecodeHidItem(const BYTE* frame, int dataBytes, LinkNotices& notices);
  void DecodeHidShort(BYTE code, LinkNotices& notices);
  void RequestMissingPieces(int module, const int* starts, int pieces);

  CCriticalSection m_lock;
  std::thread::id m_uiThread;
  CNameReadBack m_names;
  QueuedListener m_pQueuedListener = nullptr;
  void* m_pQueuedContext = nullptr;
  // Module reads of this read-back that have left the queue (bit m: module m): a late answer to
  // one of them is stored by its own block and leaves the head alone.
  unsigned m_nEarlierReads = 0;
  int m_nAcknowledgements = 0;
  CUSBHid* m_pUSBHid = nullptr;
  CClientSocket* m_pClientSocket = nullptr;
  // A link was taken over on the TCP socket and is not closed yet.
  BOOL m_bTcpTaken = FALSE;
  CAnswerWaits m_waits;
  // The module whose pieces m_byHidBlock holds (-1: none), which of its pieces have arrived (bit i:
  // piece i), and how often its missing pieces have been asked for again.
  int m_nHidBlock = -1;
  unsigned m_nHidPieces = 0;
  int m_nHidRetries = 0;
};
