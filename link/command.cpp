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

// How much later than the bound its first answer sets the answer to a repeated packet's last write
// may still come at least: the box's own jitter and ticks handled late.
constexpr unsigned long long kLateAnswerMarginMs = 250;

// B0 1E sub arg0 arg1: the reads of a module, a piece, a name or the status.
constexpr int kReadRequestBytes = 9;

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

bool IsRead(const CSendData* head) {
  const BYTE* p = head ? head->GetBytes() : nullptr;
  return p && head->GetLength() >= 7 && p[3] == kCmdRead && p[4] == kAddrSystem;
}

// B0 1E 00|20 slot 00: the read of a mode name; its list (0 the first, 1 the hidden), or -1.
int NameReadList(const CSendData* head) {
  if (!IsRead(head) || head->GetLength() != kReadRequestBytes) return -1;
  const BYTE item = head->GetBytes()[5];
  return item == kNameItem ? 0 : item == kHideNameItem ? 1 : -1;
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

// B0 1E 10 30 00: the status read.
bool IsStatusRead(const CSendData* head) {
  return IsRead(head) && head->GetLength() == 9 && head->GetBytes()[5] == kSubReadModule &&
         head->GetBytes()[6] == kStatusBlock;
}

// A late answer to `earlier` could wrongly end `head`: both are answered short (writes, recalls,
// link and unlink requests), or both are the same read. A read's answer names its block or item, so
// it ends no other read; name answers do not say their slot, and TakeName counts the late ones. A
// late answer to a status read carries the box's status just as the next one's would.
bool AnswersAlike(const CSendData* earlier, const CSendData* head) {
  if (!IsRead(earlier) || !IsRead(head)) return !IsRead(earlier) && !IsRead(head);
  if (IsStatusRead(head)) return false;
  return earlier->GetLength() == head->GetLength() &&
         std::memcmp(earlier->GetBytes(), head->GetBytes(), static_cast<size_t>(head->GetLength())) == 0;
}

// 0xB7 1E 40 00: the request to end the link.
bool IsUnlinkRequest(const CSendData* packet) {
  const BYTE* p = packet ? packet->GetBytes() : nullptr;
  return p && packet->GetLength() >= kReadRequestBytes && p[3] == kCmdWrite && p[4] == kAddrSystem &&
         p[5] == kSubLink && p[6] == kUnlinkValue;
}

// What `packet` asks of the box.
QueuedPacket Classify(const CSendData* packet) {
  const BYTE* p = packet ? packet->GetBytes() : nullptr;
  const int length = packet ? packet->GetLength() : 0;
  const BOOL sent = packet && packet->GetWriteCount() > 0;
  if (IsRead(packet)) {
    const bool module = length == kReadRequestBytes && p[5] == kSubReadModule && p[6] < kBlockModuleCount;
    return {module ? PacketKind::kModuleRead : PacketKind::kOtherRead, module ? p[6] : -1, sent};
  }
  if (p == nullptr || length < kReadRequestBytes || p[3] != kCmdWrite)
    return {PacketKind::kOtherWrite, -1, sent};
  if (p[4] < kBlockModuleCount) return {PacketKind::kParamWrite, p[4], sent};
  if (p[4] != kAddrSystem) return {PacketKind::kOtherWrite, -1, sent};
  if (p[5] == kSubBlockWrite && p[6] < kBlockModuleCount) return {PacketKind::kBlockWrite, p[6], sent};
  if (length > kReadRequestBytes && (p[5] == kSaveModeItem || p[5] == kSaveHideModeItem))
    return {PacketKind::kModeSave, -1, sent};
  if (IsUnlinkRequest(packet)) return {PacketKind::kUnlink, -1, sent};
  return {PacketKind::kOtherWrite, -1, sent};
}

// Both write the same word or item (B? 1E address item ...), so the later one's value is the one
// the box is to keep.
bool WritesSameWord(const CSendData* a, const CSendData* b) {
  return a->GetLength() == b->GetLength() && a->GetLength() >= kReadRequestBytes &&
         std::memcmp(a->GetBytes() + 3, b->GetBytes() + 3, 3) == 0;
}

}  // namespace

CCommand::CCommand(CSerialPortWnd* serialPort)
    : m_pSerialPort(serialPort), m_uiThread(std::this_thread::get_id()) {
  std::memset(m_byReply, kBlank, sizeof m_byReply);
  std::memset(m_byRead, kBlank, sizeof m_byRead);
}

CCommand::~CCommand() {
  CSingleLock lock(&m_lock, TRUE);
  DeleteRecords();
  GiveUpOwed(TRUE);
  CloseDoubt();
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
    if (!IsRead(packet)) continue;
    m_queue.RemoveAt(i);
    delete packet;
    ++dropped;
    // The resends counted were the dropped head's.
    if (i == 0) m_pacing.ClearResends();
  }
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
    if (module >= 0)
      m_nEarlierReads |= 1u << module;
    else if (!IsRead(head))
      m_nEarlierReads = 0;  // a read-back is one run of reads
    m_queue.RemoveAt(0);
    // The box answers in order: what the name reads before are owed has come or is lost. The
    // answer to a name read itself is counted by TakeName.
    if (NameReadList(head) < 0) m_names.ForgetOwed();
    const unsigned long long now = ::GetTickCount64();
    const BOOL earlierWrite =
        head->GetWriteCount() > 0 &&
        m_pacing.Answered(now - head->GetFirstWriteMs(), now - head->GetLastWriteMs(), head->GetWriteCount());
    NoteConfirmed(head, now);
    if (head->GetWriteCount() > 1) {
      // The box answers every write, in order: each write after the first still owes its answer,
      // unless this one was the last write's (then the earlier answers are lost). Owed, the one to
      // the last write comes within the link's answer wait after it; on a box slower than measured
      // (this answer may be an earlier write's), as late after it as this one came after the first
      // write, give or take as much again for the box's jitter.
      m_owed.push_back(OwedAnswers{head, head->GetWriteCount() - 1});
      const unsigned long long answered = now - head->GetFirstWriteMs();
      const unsigned long long spread = head->GetLastWriteMs() - head->GetFirstWriteMs();
      const unsigned long long wait = std::max(m_pacing.AnswerWaitMs(), earlierWrite ? 2 * answered : 0);
      m_owedUntilMs =
          std::max({m_owedUntilMs, head->GetLastWriteMs() + wait, now + spread + kLateAnswerMarginMs});
    } else {
      delete head;
    }
  }
  ResetReceive();
  // Only a taken answer proves the box is keeping up; stray bytes must not hold off the drop.
  m_pacing.ClearResends();
}

void CCommand::ClearQueue() {
  CSingleLock lock(&m_lock, TRUE);
  ForgetReads();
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
  std::memset(m_byRead, kBlank, sizeof m_byRead);
}

void CCommand::ResetLink() {
  CSingleLock lock(&m_lock, TRUE);
  DeleteRecords();
  ResetReceive();
  ForgetReads();
  m_names.Reset();
  GiveUpOwed(TRUE);
  CloseDoubt();
  m_pacing.Reset();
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
  GiveUpOwed(FALSE);
  const CSendData* head = PeekHead();
  if (head == nullptr) return FALSE;
  for (const OwedAnswers& owed : m_owed)
    if (AnswersAlike(owed.packet, head)) return TRUE;
  return FALSE;
}

void CCommand::GiveUpOwed(BOOL all) {
  if (m_owed.empty()) return;
  const unsigned long long now = ::GetTickCount64();
  if (!all && now < m_owedUntilMs) return;
  BOOL shortAnswers = FALSE;
  for (const OwedAnswers& owed : m_owed) {
    shortAnswers |= !IsRead(owed.packet);
    delete owed.packet;
  }
  m_owed.clear();
  if (all || !shortAnswers) return;
  // One of them may come all the same, and the next write would take it for its own.
  TRACE("owed answers given up\n");
  m_doubt.open = TRUE;
  m_doubt.untilMs = std::max(m_doubt.untilMs, now + m_pacing.AnswerWaitMs());
}

void CCommand::TakeShortNotForHead(LinkNotices& notices) {
  for (auto owed = m_owed.begin(); owed != m_owed.end(); ++owed) {
    if (IsRead(owed->packet)) continue;
    if (--owed->answers == 0) {
      delete owed->packet;
      m_owed.erase(owed);
    }
    return;
  }
  const unsigned long long now = ::GetTickCount64();
  if (m_doubt.open && now >= m_doubt.untilMs) CloseDoubt();
  if (!m_doubt.open) return;
  // An answer more than the box owed: one taken since the owed ones were given up was not the
  // packet's own, and what was confirmed since cannot be vouched for.
  ZorbelLog(
      "link: an answer came that no write was owed: an earlier one was taken for the wrong packet; %zu "
      "write(s) confirmed since go out again%s\n",
      m_doubt.writes.size(), m_doubt.blocks ? ", and the block writes confirmed since may not hold" : "");
  // The writes go out again right after what is in flight, each unless a later one of the same word
  // is still to go.
  INT_PTR at = HeadWritten() ? 1 : 0;
  for (size_t i = 0; i < m_doubt.writes.size(); ++i) {
    CSendData* write = m_doubt.writes[i];
    BOOL later = FALSE;
    for (size_t j = i + 1; j < m_doubt.writes.size() && !later; ++j)
      later = WritesSameWord(write, m_doubt.writes[j]);
    for (INT_PTR q = 0; q < m_queue.GetSize() && !later; ++q)
      later = WritesSameWord(write, static_cast<const CSendData*>(m_queue.GetAt(q)));
    if (later) {
      delete write;
      continue;
    }
    m_queue.InsertAt(at++, write);
  }
  m_doubt.writes.clear();
  if (m_doubt.blocks) notices.Add(WM_DEVICE_ANSWERS_DOUBTED, m_doubt.blocks);
  CloseDoubt();
}

void CCommand::NoteConfirmed(const CSendData* packet, unsigned long long now) {
  if (!m_doubt.open) return;
  if (now >= m_doubt.untilMs) {
    CloseDoubt();
    return;
  }
  const QueuedPacket what = Classify(packet);
  switch (what.kind) {
    case PacketKind::kBlockWrite:
      m_doubt.blocks |= 1u << what.module;
      break;
    case PacketKind::kParamWrite:
    case PacketKind::kOtherWrite:
    case PacketKind::kModeSave:
      m_doubt.writes.push_back(NewRecord(packet->GetBytes(), packet->GetLength()));
      break;
    default:
      return;  // a read's answer names what it answers; an unlink ends the link
  }
  // Its own answer, should this one have been another's, comes within the answer wait.
  m_doubt.untilMs = std::max(m_doubt.untilMs, now + m_pacing.AnswerWaitMs());
}

BOOL CCommand::InDoubt() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_doubt.open && ::GetTickCount64() >= m_doubt.untilMs) CloseDoubt();
  return m_doubt.open && (m_doubt.blocks != 0 || !m_doubt.writes.empty());
}

void CCommand::CloseDoubt() {
  for (CSendData* write : m_doubt.writes) delete write;
  m_doubt = Doubt();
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
  TakeBytesRead(bytes, static_cast<int>(std::min<DWORD>(read, kSerialReadBytes)), ReplySource::kSerial,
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
  TakeBytesRead(bytes, n, ReplySource::kTcp, notices);
  std::memset(bytes, 0, static_cast<size_t>(n));
  SendNotices(notices);
  return 0;
}

void CCommand::TakeReadBytes(int count, ReplySource source, LinkNotices& notices) {
  CSingleLock lock(&m_lock, TRUE);
  count = std::clamp(count, 0, kReplyBytes);
  if (count == 0) return;
  // Bytes that do not fit are dropped; the count stops at the buffer's end until the next reset.
  const int room = kReplyBytes - m_nReplyLen;
  const int n = std::min(count, room);
  std::memcpy(m_byReply + m_nReplyLen, m_byRead, static_cast<size_t>(n));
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
        TakeShortNotForHead(notices);
        continue;
      }
      // Nor does it answer a packet that has not gone out: it is a repeat for the packet before.
      if (ack && !HeadWritten()) {
        TRACE("short answer %02x while nothing written waits for it; dropped\n", m_byReply[1]);
        ++m_nAcknowledgements;
        DropReply(2);
        TakeShortNotForHead(notices);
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
      m_pacing.ClearResends();  // the box is alive and asks for the packet again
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
    m_pacing.ClearResends();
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

CSendData* CCommand::NewRecord(const BYTE* bytes, int length) {
  BYTE* own = new BYTE[static_cast<size_t>(length)];
  std::memcpy(own, bytes, static_cast<size_t>(length));
  auto* record = new CSendData;
  record->SetBytes(own);
  record->SetLength(length);
  return record;
}

CSendData* CCommand::NewReadLike(const BYTE* request, int at, BYTE value) {
  CSendData* record = NewRecord(request, kReadRequestBytes);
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
