#include "link/command.h"

#include <algorithm>
#include <cstring>

#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "model/audiodata.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "model/protocol.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/thread/thread.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/winapp.h"
#include "platform/ui/wnd.h"

namespace {

using packets::AnswersAlike;
using packets::Classify;
using packets::IsRead;
using packets::IsStatusRead;
using packets::IsUnlinkRequest;
using packets::kReadRequestBytes;
using packets::NameReadList;
using packets::WritesSameWord;

// Totals of the answers that are not module blocks.
constexpr int kItemTotal = 9;
constexpr int kPasswordTotal = 11;
constexpr int kStatusTotal = 18;
constexpr int kNameTotal = 27;

void StoreWords(int firstWord, int maxWords, const BYTE* data, int dataBytes) {
  const int words = std::min(dataBytes / 2, maxWords);
  for (int k = 0; k < words && firstWord + k < kParamImageWords; ++k)
    g_ParamImage[firstWord + k] = static_cast<short>(data[2 * k] | (data[2 * k + 1] << 8));
}

// B0 1E 10 module 00: the read of a whole module; its module, or -1.
int ModuleRead(const CSendData* head) {
  if (!IsRead(head) || head->GetLength() != 9) return -1;
  const BYTE* p = head->GetBytes();
  ModuleBlock block;
  return p[5] == kSubReadModule && p[7] == 0 && GetModuleBlock(p[6], block) ? p[6] : -1;
}

// Total length of a whole-module answer on serial and TCP; 0 for no module.
int ModuleAnswerTotal(int module) {
  ModuleBlock block;
  return GetModuleBlock(module, block) ? 2 * block.words + kFrameOverhead : 0;
}

// What a data frame of `total` bytes is, by its length alone.
enum class FrameKind { kNone, kItem, kPassword, kStatus, kName, kModule };
FrameKind KindOfTotal(int total) {
  switch (total) {
    case kItemTotal:
      return FrameKind::kItem;
    case kPasswordTotal:
      return FrameKind::kPassword;
    case kStatusTotal:
      return FrameKind::kStatus;
    case kNameTotal:
      return FrameKind::kName;
    default:
      break;
  }
  for (int module = 0; module < kBlockModuleCount; ++module)
    if (ModuleAnswerTotal(module) == total) return FrameKind::kModule;
  return FrameKind::kNone;
}

// The total length the answer to `head` has on serial and TCP; 0 when it is no read.
int AnswerTotal(const CSendData* head) {
  if (!IsRead(head)) return 0;
  const BYTE* p = head->GetBytes();
  if (head->GetLength() == 7) return p[5] == kPasswordItem ? kPasswordTotal : kItemTotal;
  if (head->GetLength() != 9) return 0;
  if (p[5] == kNameItem || p[5] == kHideNameItem) return kNameTotal;
  if (p[5] != kSubReadModule) return 0;
  return p[6] == kStatusBlock ? kStatusTotal : ModuleAnswerTotal(p[6]);
}

}  // namespace

CCommand::CCommand(CSerialPortWnd* serialPort)
    : m_pSerialPort(serialPort), m_uiThread(std::this_thread::get_id()) {
  std::memset(m_byReply, kBlank, sizeof m_byReply);
}

CCommand::~CCommand() {
  CSingleLock lock(&m_lock, TRUE);
  DeleteRecords();
}

// ---- Queue ----------------------------------------------------------------------------------

int CCommand::AddCommand(CSendData* data) {
  if (!data) return -1;
  int index = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    index = static_cast<int>(m_queue.Add(data));
  }
  if (m_pQueuedListener) m_pQueuedListener(m_pQueuedContext);
  return index;
}

void CCommand::SetQueuedListener(QueuedListener listener, void* context) {
  m_pQueuedListener = listener;
  m_pQueuedContext = listener ? context : nullptr;
}

std::vector<QueuedPacket> CCommand::QueuedPackets() {
  CSingleLock lock(&m_lock, TRUE);
  std::vector<QueuedPacket> packets;
  for (INT_PTR i = 0; i < m_queue.GetSize(); ++i)
    packets.push_back(Classify(static_cast<const CSendData*>(m_queue.GetAt(i))));
  return packets;
}

int CCommand::DropReads() {
  CSingleLock lock(&m_lock, TRUE);
  int dropped = 0;
  for (INT_PTR i = m_queue.GetSize() - 1; i >= 0; --i) {
    auto* packet = static_cast<CSendData*>(m_queue.GetAt(i));
    if (!IsRead(packet) || packet->IsCheck()) continue;
    m_queue.RemoveAt(i);
    delete packet;
    ++dropped;
    // The resends counted were the dropped head's.
    if (i == 0) m_waits.ClearResends();
  }
  // What is unsure no longer waits for a read that is gone.
  SettleDoubts();
  return dropped;
}

int CCommand::GetQueueCount() {
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_queue.GetSize());
}

CSendData* CCommand::GetHead() {
  CSingleLock lock(&m_lock, TRUE);
  ASSERT(m_queue.GetSize() > 0);
  if (m_queue.GetSize() == 0) return nullptr;
  return static_cast<CSendData*>(m_queue.GetAt(0));
}

void CCommand::PopHead() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_queue.GetSize() > 0) {
    CSendData* head = static_cast<CSendData*>(m_queue.GetAt(0));
    const int module = ModuleRead(head);
    // A late answer to a check is compared with nothing any more: it never reaches the image.
    if (module >= 0 && !head->IsCheck())
      m_nEarlierReads |= 1u << module;
    else if (!IsRead(head))
      m_nEarlierReads = 0;  // a read-back is one run of reads
    m_queue.RemoveAt(0);
    // The box answers in order: what the name reads before are owed has come or is lost. The
    // answer to a name read itself is counted by TakeName.
    if (NameReadList(head) < 0) m_names.ForgetOwed();
    m_waits.Taken(head, ::GetTickCount64());
  }
  ResetReceive();
  // Only a taken answer proves the box is keeping up; stray bytes must not hold off the drop.
  m_waits.ClearResends();
  SettleDoubts();
}

void CCommand::ClearQueue() {
  CSingleLock lock(&m_lock, TRUE);
  ForgetReads();
  m_waits.ForgetUnsure();
  if (m_queue.GetSize() == 0) return;
  DeleteRecords();
  ResetReceive();
}

void CCommand::DeleteRecords() {
  for (INT_PTR i = 0; i < m_queue.GetSize(); ++i) delete static_cast<CSendData*>(m_queue.GetAt(i));
  m_queue.RemoveAll();
}

// ---- Reply state ----------------------------------------------------------------------------

void CCommand::ResetReceive() {
  CSingleLock lock(&m_lock, TRUE);
  // Only the thread that made the channel, which alone opens and closes the port, purges it.
  if (m_pSerialPort && std::this_thread::get_id() == m_uiThread && m_pSerialPort->IsOpen())
    m_pSerialPort->Purge();
  m_nReplyLen = 0;
  std::memset(m_byReply, kBlank, sizeof m_byReply);
}

void CCommand::ResetLink() {
  CSingleLock lock(&m_lock, TRUE);
  DeleteRecords();
  ResetReceive();
  ForgetReads();
  m_names.Reset();
  m_waits.Reset();
  ResetLinkSequences();
}

void CCommand::ForgetReads() {
  m_nEarlierReads = 0;
  // A block half built in the last session must not be finished with this one's pieces.
  std::memset(m_byHidBlock, kBlank, sizeof m_byHidBlock);
  m_nHidBlock = -1;
  m_nHidPieces = 0;
  m_nHidRetries = 0;
}

BOOL CCommand::HoldsWrites() {
  CSingleLock lock(&m_lock, TRUE);
  const CSendData* head = PeekHead();
  if (head == nullptr || m_waits.HoldsFor(head, ::GetTickCount64())) return head != nullptr;
  // Owed answers given up just now leave the next write in need of a fence.
  SettleDoubts();
  return FALSE;
}

void CCommand::TakeShortNotForHead() { m_waits.TakeSurplus(); }

void CCommand::SettleDoubts() {
  const CSendData* head = PeekHead();
  const BOOL written = head && head->GetWriteCount() > 0;
  // A write in flight is confirmed first: its own confirmation may be unsure too. A read in flight
  // stays in front.
  if (written && !IsRead(head)) return;
  INT_PTR at = written ? 1 : 0;
  // A read's answer comes after every earlier one anyway; a write gets a fence in front.
  if (head && !IsRead(head) && m_waits.NeedsFence()) {
    TRACE("a fence goes before the next write\n");
    m_queue.InsertAt(0, NewCheckRead(static_cast<BYTE>(kStatusBlock), 0));
    return;
  }
  // The writes queued go first: what is unsure is settled together, before the read that follows
  // them or once nothing more is queued.
  if (!m_waits.HasUnsure() || (head && !IsRead(head))) return;
  std::vector<CSendData*> writes;
  BOOL fenced = FALSE;
  for (CSendData* write : m_waits.TakeUnsure()) {
    const QueuedPacket what = Classify(write);
    if (what.kind != PacketKind::kBlockWrite) {
      writes.push_back(write);
      continue;
    }
    // The read's answer names its block, and comes after every answer before it: it is the fence.
    TRACE("block %d confirmed unsure: read back\n", what.module);
    m_queue.InsertAt(at++, NewCheckRead(write->GetBytes()[6], write->GetBytes()[7]));
    m_waits.Checking(write);
    fenced = TRUE;
  }
  if (writes.empty()) return;
  if (!fenced) m_queue.InsertAt(at++, NewCheckRead(static_cast<BYTE>(kStatusBlock), 0));
  // The other writes go out again after it, each unless a later one of the same word is still to go.
  for (size_t i = 0; i < writes.size(); ++i) {
    CSendData* write = writes[i];
    BOOL later = FALSE;
    for (size_t j = i + 1; j < writes.size() && !later; ++j) later = WritesSameWord(write, writes[j]);
    for (INT_PTR q = at; q < m_queue.GetSize() && !later; ++q)
      later = WritesSameWord(write, static_cast<const CSendData*>(m_queue.GetAt(q)));
    if (later) {
      delete write;
      continue;
    }
    m_queue.InsertAt(at++, write);
  }
}

BOOL CCommand::TakeCheckAnswer(const BYTE* data, int bytes, LinkNotices& notices) {
  const CSendData* head = PeekHead();
  if (head == nullptr || !head->IsCheck()) return FALSE;
  const int module = head->GetBytes()[6];
  CSendData* write = m_waits.TakeChecked(module, head->GetBytes()[7]);
  // A block write: F5 C0 L B7 1E 0F module start, the words, the checksum. Compared before the pop,
  // which blanks the reply the data lies in.
  constexpr int kWordsAt = 8;
  const int compared = write ? std::min(write->GetLength() - kWordsAt - 1, bytes) : 0;
  const BOOL held =
      compared > 0 && std::memcmp(write->GetBytes() + kWordsAt, data, static_cast<size_t>(compared)) == 0;
  PopHead();
  if (write == nullptr) return TRUE;
  if (held) {
    m_waits.Matched(module);
  } else if (m_waits.Mismatched(module) >= CAnswerWaits::kMaxCheckRounds) {
    ZorbelLog("link: module %d read back is still not what was written; the box may not hold it\n",
              module + 1);
    notices.Add(WM_DEVICE_ANSWERS_DOUBTED, 1u << module);
  } else {
    ZorbelLog("link: module %d read back is not what was written: written again\n", module + 1);
    m_queue.InsertAt(0, CSendData::Copy(write->GetBytes(), write->GetLength()));
  }
  delete write;
  return TRUE;
}

BOOL CCommand::InDoubt() {
  CSingleLock lock(&m_lock, TRUE);
  return m_waits.InDoubt();
}

std::uint32_t CCommand::UnsureBlocks() {
  CSingleLock lock(&m_lock, TRUE);
  return m_waits.UnsureBlocks();
}

std::uint32_t CCommand::BlocksNotSurelyConfirmed() {
  CSingleLock lock(&m_lock, TRUE);
  std::uint32_t blocks = m_waits.UnsureBlocks();
  for (INT_PTR i = 0; i < m_queue.GetSize(); ++i) {
    const QueuedPacket what = Classify(static_cast<const CSendData*>(m_queue.GetAt(i)));
    if (what.kind == PacketKind::kBlockWrite && what.module >= 0) blocks |= 1u << what.module;
  }
  return blocks;
}

int CCommand::GetAcknowledgements() {
  CSingleLock lock(&m_lock, TRUE);
  return m_nAcknowledgements;
}

void CCommand::DropReply(int count) {
  count = std::clamp(count, 0, m_nReplyLen);
  std::memmove(m_byReply, m_byReply + count, static_cast<size_t>(m_nReplyLen - count));
  m_nReplyLen -= count;
  std::memset(m_byReply + m_nReplyLen, kBlank, static_cast<size_t>(kReplyBytes - m_nReplyLen));
}

// ---- Serial port ----------------------------------------------------------------------------

BOOL CCommand::OpenSerialPort(const CString& portName, CWnd* pWnd) {
  if (!m_pSerialPort) return FALSE;
  if (m_pSerialPort->IsOpen()) m_pSerialPort->Close();
  const CString device = CString("\\\\.\\") + portName;
  if (m_pSerialPort->Open(device, pWnd ? pWnd->GetSafeHwnd() : nullptr) != ERROR_SUCCESS) return FALSE;
  const BOOL set =
      m_pSerialPort->Setup(CSerial::EBaud115200, CSerial::EData8, CSerial::EParNone, CSerial::EStop1) == 0 &&
      m_pSerialPort->SetupHandshaking(CSerial::EHandshakeOff) == 0 &&
      m_pSerialPort->SetMask(CSerial::EEventAll) == 0;
  // A port left open would stay held, and refused to every other program, until the next search.
  if (!set) m_pSerialPort->Close();
  return set;
}

void CCommand::LogSerialOpenFailure(const CString& portName) const {
  const std::string why = m_pSerialPort ? m_pSerialPort->GetOpenError() : std::string();
  const std::string path = CSerial::DevicePathFor(portName.GetString());
  ZorbelLog("serial port %s could not be opened: %s\n", path.empty() ? portName.GetString() : path.c_str(),
            why.empty() ? "it did not take its settings" : why.c_str());
}

BOOL CCommand::CloseSerialPort() {
  if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return FALSE;
  m_pSerialPort->Close();
  return TRUE;
}

// ---- Decoders -------------------------------------------------------------------------------

int CCommand::ReceiveSerial() {
  if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return 0;
  // The wait for bytes runs before the lock is taken: the lock guards the channel's state, not the port.
  BYTE bytes[kSerialReadBytes];
  DWORD read = 0;
  m_pSerialPort->Read(bytes, sizeof bytes, &read, nullptr, kSerialReadTimeoutMs);
  if (read == 0) return 0;
  LinkNotices notices;
  TakeReadBytes(bytes, static_cast<int>(std::min<DWORD>(read, kSerialReadBytes)), ReplySource::kSerial,
                notices);
  SendNotices(notices);
  return 0;
}

void CCommand::SendNotices(const LinkNotices& notices) {
  for (int i = 0; i < notices.count; ++i) {
    CWnd* main = AfxGetMainWnd();
    HWND hWnd = main ? main->GetSafeHwnd() : nullptr;
    if (!hWnd) {
      TRACE("no main window for message %04x\n", notices.items[i].message);
      continue;
    }
    ::SendMessage(hWnd, notices.items[i].message, notices.items[i].wParam, 0);
  }
}

int CCommand::ReceiveTcp(BYTE* bytes, int count) {
  if (!bytes || count <= 0) return 0;
  LinkNotices notices;
  const int n = std::min(count, kReplyBytes);
  TakeReadBytes(bytes, n, ReplySource::kTcp, notices);
  std::memset(bytes, 0, static_cast<size_t>(n));
  SendNotices(notices);
  return 0;
}

void CCommand::TakeReadBytes(const BYTE* bytes, int count, ReplySource source, LinkNotices& notices) {
  CSingleLock lock(&m_lock, TRUE);
  count = std::clamp(count, 0, kReplyBytes);
  if (count == 0 || bytes == nullptr) return;
  // Bytes that do not fit are dropped; the count stops at the buffer's end until the next reset.
  const int room = kReplyBytes - m_nReplyLen;
  const int n = std::min(count, room);
  std::memcpy(m_byReply + m_nReplyLen, bytes, static_cast<size_t>(n));
  m_nReplyLen += n;
  Decode(source, notices);
}

void CCommand::Decode(ReplySource source, LinkNotices& notices) {
  for (;;) {
    if (m_nReplyLen == 0) return;
    if (m_byReply[0] == kShortLead) {
      // A short answer never answers a read: one that comes while a read is in flight is late, the
      // answer to an earlier write or to one of the search's repeated link requests.
      const BOOL ack = m_nReplyLen >= 2 && (m_byReply[1] == kAnswerAck || m_byReply[1] == kAnswerLinkAck);
      if (ack && HeadIsRead()) {
        TRACE("short answer %02x while a read is in flight; set aside\n", m_byReply[1]);
        DropReply(2);
        TakeShortNotForHead();
        continue;
      }
      // Nor does it answer a packet that has not gone out: it is a repeat for the packet before.
      if (ack && !HeadWritten()) {
        TRACE("short answer %02x while nothing written waits for it; dropped\n", m_byReply[1]);
        ++m_nAcknowledgements;
        DropReply(2);
        TakeShortNotForHead();
        continue;
      }
      DecodeShort(notices);
      return;
    }
    // Anything else that is not a data frame is noise: it stays until the resend's reset clears it.
    if (m_byReply[0] != kFrameStart) return;
    if (m_nReplyLen < 3) {
      NoteAnswerArriving();
      return;
    }
    // The frame says how long it is; a prefix of a longer frame is never taken for a shorter answer.
    const int total = m_byReply[2] + 3;
    if (KindOfTotal(total) == FrameKind::kNone) return;
    if (m_nReplyLen < total) {
      NoteAnswerArriving();
      return;
    }
    if (DecodeFrame(total, source, notices)) return;
  }
}

void CCommand::AcknowledgeHead() {
  g_LinkAnswered = TRUE;
  ResetReceive();
  PopHead();
}

BOOL CCommand::HeadIsUnlinkRequest() { return IsUnlinkRequest(PeekHead()); }

BOOL CCommand::HeadIsRead() { return IsRead(PeekHead()); }

BOOL CCommand::HeadWritten() {
  const CSendData* head = PeekHead();
  return head && head->GetWriteCount() > 0;
}

void CCommand::NoteAnswerArriving() {
  // A slow box may take longer than the resend time to send one answer; a resend would throw the
  // part received away and the whole answer would never arrive.
  if (m_queue.GetSize() == 0) return;
  auto* head = static_cast<CSendData*>(m_queue.GetAt(0));
  if (!head->IsSendPending()) head->SetWaitTicks(0);
}

void CCommand::DecodeShort(LinkNotices& notices) {
  const BYTE code = m_byReply[1];
  if (m_nReplyLen == 2) {
    if (code == kAnswerAck || code == kAnswerLinkAck) ++m_nAcknowledgements;
    if (code == kAnswerAck) {
      // Consent to end the link only when it answers the unlink request itself; an acknowledgement
      // of an earlier write is just that.
      if (g_UnlinkWait && HeadIsUnlinkRequest()) {
        notices.Add(WM_DEVICE_DISCONNECT);  // the bytes and the head stay for the disconnect
        return;
      }
      AcknowledgeHead();
    } else if (code == kAnswerLinkAck) {
      AcknowledgeHead();
    } else if (code == kAnswerReset) {
      ResetReceive();
      m_waits.ClearResends();  // the box is alive and asks for the packet again
    }
    return;
  }
  // Repeated link requests are answered more than once; the repeats count as one.
  if ((m_nReplyLen == 4 || m_nReplyLen == 6) && code == kAnswerLinkAck) {
    m_nAcknowledgements += m_nReplyLen / 2;
    AcknowledgeHead();
  }
}

const CSendData* CCommand::PeekHead() {
  if (m_queue.GetSize() == 0) return nullptr;
  const CSendData* head = static_cast<CSendData*>(m_queue.GetAt(0));
  return head && head->GetBytes() ? head : nullptr;
}

BOOL CCommand::FrameAnswersHead(int total, int block, int item) {
  const CSendData* head = PeekHead();
  // The length decides where a frame's words go, so it must be the one the head's answer has.
  if (AnswerTotal(head) != total) return FALSE;
  const BYTE* p = head->GetBytes();
  switch (KindOfTotal(total)) {
    case FrameKind::kNone:
      return FALSE;
    case FrameKind::kItem:
    case FrameKind::kPassword:
    case FrameKind::kName:
      return p[5] == item;  // B0 1E item, B0 1E 00|20 index
    case FrameKind::kStatus:
    case FrameKind::kModule:
      return p[6] == block;  // B0 1E 10 block
  }
  return FALSE;
}

BOOL CCommand::StoreEarlierRead(int total, int block) {
  // A late answer to a read of this read-back that already left the queue (its request was resent,
  // or something else took it): the block it names and its length agree, so it goes to its own words.
  if (block >= kBlockModuleCount || !(m_nEarlierReads & (1u << block)) || ModuleAnswerTotal(block) != total)
    return FALSE;
  ModuleBlock dest;
  GetModuleBlock(block, dest);
  StoreWords(dest.base, dest.words, m_byReply + kFrameHeader, total - kFrameOverhead);
  return TRUE;
}

BOOL CCommand::TakeName(int list, const BYTE* name) {
  const CSendData* head = PeekHead();
  if (m_names.TakeOwed(list, name, HeadWritten())) {
    // An answer came, whichever request it was for: it does not count towards giving up the head.
    TRACE("name answer of list %d may be owed to an earlier read; counted as that\n", list);
    m_waits.ClearResends();
    return FALSE;
  }
  // The answer carries no slot: it is the one its request named (B0 1E 00|20 index).
  const BOOL fewerOwed = m_names.Take(list, head->GetBytes()[6], name, head->GetWriteCount());
  PopHead();
  if (fewerOwed) QueueNameFence(list);
  return TRUE;
}

void CCommand::QueueNameFence(int list) {
  // Counted as owed, answers the box no longer owes would make the next name read of this list set
  // its own answers aside, round after round. The answer to a read of the other list, told apart by
  // its item, comes after every answer owed and so ends the count.
  const CSendData* next = PeekHead();
  if (NameReadList(next) != list) return;
  TRACE("name read of list %d: a read of the other list goes first\n", list);
  m_queue.InsertAt(0, NewReadLike(next->GetBytes(), 5, list == 0 ? kHideNameItem : kNameItem));
}

CSendData* CCommand::NewCheckRead(BYTE block, BYTE start) {
  const BYTE read[kReadRequestBytes] = {kFrameStart,    kFrameKind, 0x06,  kCmdRead, kAddrSystem,
                                        kSubReadModule, block,      start, 0};
  CSendData* record = NewReadLike(read, 7, start);
  record->MarkCheck();
  return record;
}

CSendData* CCommand::NewReadLike(const BYTE* request, int at, BYTE value) {
  CSendData* record = CSendData::Copy(request, kReadRequestBytes);
  BYTE* bytes = record->GetBytes();
  bytes[at] = value;
  bytes[kReadRequestBytes - 1] = FrameChecksum(bytes, kReadRequestBytes);
  return record;
}

BOOL CCommand::DecodeFrame(int total, ReplySource source, LinkNotices& notices) {
  const FrameKind kind = KindOfTotal(total);
  const BYTE* frame = m_byReply;
  const int block = frame[4];
  const int item = frame[5];
  const BYTE* data = frame + kFrameHeader;
  const int dataBytes = total - kFrameOverhead;

  // The box's checksums are not trusted to reject frames; a mismatch is only reported.
  const BYTE sum = FrameChecksum(frame, total);
  if (sum != frame[total - 1])
    TRACE("answer of %d bytes, block %d: checksum %02x, expected %02x\n", total, block, frame[total - 1],
          sum);

  // Frames the length alone does not make an answer stay for the resend's reset.
  if (kind == FrameKind::kName && (block != kSystemBlock || (item != kNameItem && item != kHideNameItem)))
    return TRUE;
  // The hidden EQ blocks are all of one length.
  const int hiddenTotal = ModuleAnswerTotal(kModuleHideMusic);
  if (total == hiddenTotal && (block < kModuleHideMusic || block > kModuleHideMicB)) return TRUE;
  // A frame that answers another request (a late or repeated answer, or one whose length byte was
  // damaged) must not take the head with it; what follows it is decoded on its own.
  if (!FrameAnswersHead(total, block, item)) {
    if (!(kind == FrameKind::kModule && StoreEarlierRead(total, block)))
      TRACE("answer of %d bytes for block %d item %d does not answer the head; dropped\n", total, block,
            item);
    DropReply(total);
    return FALSE;
  }

  switch (kind) {
    case FrameKind::kNone:
    case FrameKind::kModule:
      break;
    case FrameKind::kItem: {
      const int word = SystemItemWord(item);
      if (item == kLRIndependentItem) {
        g_ParamImage[kWordLRIndependent] = static_cast<short>(data[0] | (data[1] << 8));
      } else if (word >= 0) {
        for (int k = 0; k < 2 && word + k < kParamImageWords; ++k) g_ParamImage[word + k] = data[k];
      }
      PopHead();
      if (item == kItemLastOfReadBack) notices.Add(WM_DEVICE_ONLINE);
      return TRUE;
    }
    case FrameKind::kPassword:
      std::memcpy(g_PanelPassword, data, kPanelPasswordBytes);
      PopHead();
      return TRUE;
    case FrameKind::kStatus: {
      const int keyShift = data[kStatusKeyShiftByte];
      PopHead();
      if (source == ReplySource::kSerial) {
        if (keyShift <= kMaxKeyShift)
          notices.Add(WM_DEVICE_KEY_SHIFT, static_cast<WPARAM>(keyShift));
        else
          TRACE("status answer with key shift %d ignored\n", keyShift);
      }
      return TRUE;
    }
    case FrameKind::kName:
      if (TakeName(item == kNameItem ? 0 : 1, data)) return TRUE;
      DropReply(total);
      return FALSE;
  }

  if (TakeCheckAnswer(data, dataBytes, notices)) return TRUE;
  // The words stay exactly as the box sent them: what is out of range is clamped where it is used.
  ModuleBlock dest;
  if (GetModuleBlock(block, dest)) StoreWords(dest.base, dest.words, data, dataBytes);
  PopHead();

  NoteBlockStored(total == ModuleAnswerTotal(kModuleVolumes),
                  total == hiddenTotal && block == kModuleHideMicB, notices);
  return TRUE;
}

void CCommand::NoteBlockStored(BOOL volumes, BOOL lastHidden, LinkNotices& notices) {
  if (volumes) {
    if (g_RecallModeWait) {
      notices.Add(WM_DEVICE_MODE_RECALLED);
    } else if (g_WriteAllWait) {
      g_WriteAllWait = FALSE;
      notices.Add(WM_UPLOAD_ALL_DONE);
    }
  } else if (lastHidden && g_RecallHideModeWait) {
    notices.Add(WM_HIDDEN_MODE_RECALLED);
  }
}
