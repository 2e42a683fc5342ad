#include "link/command.h"

#include <algorithm>
#include <cstring>

#include "link/linkstate.h"
#include "link/serialportwnd.h"
#include "model/datadefine.h"
#include "model/paramimage.h"
#include "platform/core/trace.h"
#include "platform/msg/msgqueue.h"
#include "platform/msg/winapp.h"
#include "platform/msg/wnd.h"

namespace {

constexpr BYTE kBlank = 0x20;

// Short answers: 0xEE and a code.
constexpr BYTE kShortLead = 0xEE;
constexpr BYTE kAnswerAck = 0xBB;      // acknowledgement; consent to an outstanding unlink request
constexpr BYTE kAnswerLinkAck = 0xCC;  // acknowledgement
constexpr BYTE kAnswerReset = 0xAA;    // forget what was received, keep the packet in flight

// Data frames: F5 kind L command block item data... checksum, L + 3 bytes in all.
constexpr BYTE kFrameStart = 0xF5;
constexpr int kFrameHeader = 6;  // bytes before the data
constexpr int kFrameOverhead = 7;

constexpr int kSystemBlock = 30;
constexpr int kNameItem = 0;
constexpr int kHideNameItem = 32;
constexpr int kStatusKeyShiftByte = 10;
constexpr int kItemLastOfReadBack = 34;

// Request bytes the decoders look at in the head.
constexpr BYTE kCmdReadByte = 0xB0;
constexpr BYTE kCmdWriteByte = 0xB7;
constexpr BYTE kSystemAddr = 0x1E;
constexpr BYTE kLinkSub = 0x30;
constexpr BYTE kReadModuleSub = 0x10;
constexpr BYTE kUnlinkValue = 0xAA;

// Totals of the data frames the box sends, and where each kind of frame is stored.
enum class FrameKind { kItem, kPassword, kStatus, kName, kModule };
struct FrameRule {
  int total;
  FrameKind kind;
  int firstBlock;            // module number, or the first of the blocks this total may carry
  int lastBlock;             // -1: the block byte is not examined, the frame goes to firstBlock
  bool takenForOtherBlocks;  // a block outside the range is still an answer (head removed)
};
constexpr FrameRule kFrameRules[] = {
    {9, FrameKind::kItem, 0, -1, true},     {11, FrameKind::kPassword, 0, -1, true},
    {18, FrameKind::kStatus, 0, -1, true},  {27, FrameKind::kName, 0, -1, false},
    {29, FrameKind::kModule, 25, -1, true}, {59, FrameKind::kModule, 22, 24, false},
    {69, FrameKind::kModule, 2, -1, true},  {71, FrameKind::kModule, 20, -1, true},
    {93, FrameKind::kModule, 21, -1, true}, {99, FrameKind::kModule, 7, -1, true},
    {105, FrameKind::kModule, 5, 6, true},  {149, FrameKind::kModule, 8, 19, true},
    {157, FrameKind::kModule, 1, -1, true}, {197, FrameKind::kModule, 0, -1, true},
    {237, FrameKind::kModule, 3, 4, true},
};

const FrameRule* RuleForTotal(int total) {
  for (const FrameRule& rule : kFrameRules)
    if (rule.total == total) return &rule;
  return nullptr;
}

void StoreWords(int firstWord, int maxWords, const BYTE* data, int dataBytes) {
  const int words = std::min(dataBytes / 2, maxWords);
  for (int k = 0; k < words && firstWord + k < kParamImageWords; ++k)
    g_ParamImage[firstWord + k] = static_cast<short>(data[2 * k] | (data[2 * k + 1] << 8));
}

void ClampWord(int word, int lo, int hi, int outside) {
  short& w = g_ParamImage[word];
  if (w < lo || w > hi) w = static_cast<short>(outside < 0 ? (w < lo ? lo : hi) : outside);
}

// The model takes EQ words as table indexes; words from the box are brought into range before
// anything reads them. An unknown filter type becomes bypass, an index out of range its nearest end.
void ClampEQRecords(int firstWord, int words) {
  constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15};
  constexpr int kMaxChannels = 4;
  constexpr int kMaxBandType = 3;
  constexpr int kMaxCrossoverType = 12;
  const auto inside = [&](int w, int n) { return w >= firstWord && w + n <= firstWord + words; };
  for (int kind : kKinds) {
    int bands = 0;
    GetDefaultEQFreqTable(kind, &bands);
    for (int ch = 0; ch < kMaxChannels; ++ch) {
      EQImageLayout layout;
      if (!GetEQImageLayout(kind, ch, layout)) break;
      for (int b = 0; b < bands; ++b) {
        const int w = layout.block + layout.first + b * layout.stride;
        if (!inside(w, 5)) continue;
        ClampWord(w, 0, kMaxBandType, 0);
        ClampWord(w + 1, 0, kMaxFreqIndex, -1);
        ClampWord(w + 2, 0, kMaxGainIndex, -1);
        ClampWord(w + 3, 0, kMaxQIndex, -1);
        ClampWord(w + 4, 0, kMaxSlopeIndex, -1);
      }
      const int x = layout.block + layout.crossover;
      if (layout.crossover >= 0 && inside(x, 4)) {
        ClampWord(x, 0, kMaxCrossoverType, 0);
        ClampWord(x + 1, 0, kMaxFreqIndex, -1);
        ClampWord(x + 2, 0, kMaxCrossoverType, 0);
        ClampWord(x + 3, 0, kMaxFreqIndex, -1);
      }
    }
  }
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
}

// ---- Queue ----------------------------------------------------------------------------------

int CCommand::AddCommand(CSendData* data) {
  if (!data) return -1;
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_queue.Add(data));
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
    delete static_cast<CSendData*>(m_queue.GetAt(0));
    m_queue.RemoveAt(0);
  }
  ResetReceive();
  // Only a taken answer proves the box is keeping up; stray bytes must not hold off the drop.
  g_ResendCount = 0;
}

void CCommand::ClearQueue() {
  CSingleLock lock(&m_lock, TRUE);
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
  // The HID read thread pops too; it must not touch a port the UI thread may be opening or closing.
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
  g_ResendCount = 0;
  g_UnlinkWait = FALSE;
  g_RecallModeWait = FALSE;
  g_RecallHideModeWait = FALSE;
  g_WriteAllWait = FALSE;
}

// ---- Serial port ----------------------------------------------------------------------------

BOOL CCommand::OpenSerialPort(const CString& portName, CWnd* pWnd) {
  if (!m_pSerialPort) return FALSE;
  if (m_pSerialPort->IsOpen()) m_pSerialPort->Close();
  const CString device = CString("\\\\.\\") + portName;
  if (m_pSerialPort->Open(device, pWnd ? pWnd->GetSafeHwnd() : nullptr) != ERROR_SUCCESS) return FALSE;
  if (m_pSerialPort->Setup(CSerial::EBaud115200, CSerial::EData8, CSerial::EParNone, CSerial::EStop1) != 0)
    return FALSE;
  if (m_pSerialPort->SetupHandshaking(CSerial::EHandshakeOff) != 0) return FALSE;
  if (m_pSerialPort->SetMask(CSerial::EEventAll) != 0) return FALSE;
  return TRUE;
}

BOOL CCommand::CloseSerialPort() {
  if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return FALSE;
  m_pSerialPort->Close();
  return TRUE;
}

BOOL CCommand::SendHeadSerial() {
  CSingleLock lock(&m_lock, TRUE);
  const CSendData* head = m_queue.GetSize() > 0 ? static_cast<CSendData*>(m_queue.GetAt(0)) : nullptr;
  ASSERT(head);
  if (!head || !head->GetBytes() || !m_pSerialPort || !m_pSerialPort->IsOpen()) return TRUE;
  DWORD written = 0;
  m_pSerialPort->Write(head->GetBytes(), static_cast<std::size_t>(head->GetLength()), &written, nullptr,
                       kSerialWriteTimeoutMs);
  return TRUE;
}

// ---- Decoders -------------------------------------------------------------------------------

int CCommand::ReceiveSerial() {
  if (!m_pSerialPort || !m_pSerialPort->IsOpen()) return 0;
  // Read without the lock: the wait for bytes must not hold up the HID read thread.
  BYTE bytes[kSerialReadBytes];
  DWORD read = 0;
  m_pSerialPort->Read(bytes, sizeof bytes, &read, nullptr, kSerialReadTimeoutMs);
  if (read == 0) return 0;
  LinkNotices notices;
  {
    CSingleLock lock(&m_lock, TRUE);
    const int n = static_cast<int>(std::min<DWORD>(read, kSerialReadBytes));
    std::memcpy(m_byRead, bytes, static_cast<size_t>(n));
    TakeReadBytes(n, ReplySource::kSerial, notices);
  }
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
  {
    CSingleLock lock(&m_lock, TRUE);
    const int n = std::min(count, kReplyBytes);
    std::memcpy(m_byRead, bytes, static_cast<size_t>(n));
    std::memset(bytes, 0, static_cast<size_t>(n));
    TakeReadBytes(n, ReplySource::kTcp, notices);
  }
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
  if (m_nReplyLen == 0) return;
  if (m_byReply[0] == kShortLead) {
    DecodeShort(notices);
    return;
  }
  // Anything else that is not a data frame is noise: it stays until the resend's reset clears it.
  if (m_byReply[0] != kFrameStart || m_nReplyLen < 3) return;
  // The frame says how long it is; a prefix of a longer frame is never taken for a shorter answer.
  const int total = m_byReply[2] + 3;
  if (m_nReplyLen < total || !RuleForTotal(total)) return;
  DecodeFrame(total, source, notices);
}

void CCommand::AcknowledgeHead() {
  g_LinkAnswered = TRUE;
  ResetReceive();
  PopHead();
}

BOOL CCommand::HeadIsUnlinkRequest() {
  const CSendData* head = PeekHead();
  const BYTE* p = head ? head->GetBytes() : nullptr;
  return p && head->GetLength() >= 9 && p[3] == kCmdWriteByte && p[4] == kSystemAddr && p[5] == kLinkSub &&
         p[6] == kUnlinkValue;
}

void CCommand::DecodeShort(LinkNotices& notices) {
  const BYTE code = m_byReply[1];
  if (m_nReplyLen == 2) {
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
      g_ResendCount = 0;  // the box is alive and asks for the packet again
    }
    return;
  }
  // Repeated link requests are answered more than once; the repeats count as one.
  if ((m_nReplyLen == 4 || m_nReplyLen == 6) && code == kAnswerLinkAck) AcknowledgeHead();
}

const CSendData* CCommand::PeekHead() {
  if (m_queue.GetSize() == 0) return nullptr;
  const CSendData* head = static_cast<CSendData*>(m_queue.GetAt(0));
  return head && head->GetBytes() ? head : nullptr;
}

BOOL CCommand::FrameAnswersHead(int total, int block, int item) {
  const CSendData* head = PeekHead();
  if (!head) return FALSE;
  const BYTE* p = head->GetBytes();
  const int n = head->GetLength();
  if (n < 7 || p[3] != kCmdReadByte || p[4] != kSystemAddr) return FALSE;
  const FrameKind kind = RuleForTotal(total)->kind;
  switch (kind) {
    case FrameKind::kItem:
    case FrameKind::kPassword:
      return n == 7 && p[5] == item;  // B0 1E item
    case FrameKind::kName:
      return n >= 9 && p[5] == item;  // B0 1E 00|20 index
    case FrameKind::kStatus:
    case FrameKind::kModule:
      return n >= 9 && p[5] == kReadModuleSub && p[6] == block;  // B0 1E 10 block
  }
  return FALSE;
}

void CCommand::StoreName(int list) {
  // The answer carries no slot: it is the one its request named (B0 1E 00|20 index).
  const int slot = PeekHead()->GetBytes()[6];
  if (slot >= kModeNameCount) return;
  BYTE* dest = list == 0 ? g_ModeNames[slot] : g_HideModeNames[slot];
  std::memcpy(dest, m_byReply + kFrameHeader, kModeNameBytes);
  (list == 0 ? g_ModeNameRecvIndex : g_HideModeNameRecvIndex) = (slot + 1) % kModeNameCount;
}

void CCommand::DecodeFrame(int total, ReplySource source, LinkNotices& notices) {
  const FrameRule& rule = *RuleForTotal(total);
  const BYTE* frame = m_byReply;
  const int block = frame[4];
  const int item = frame[5];
  const BYTE* data = frame + kFrameHeader;
  const int dataBytes = total - kFrameOverhead;

  // The box's checksums are not trusted to reject frames yet; a mismatch is only reported.
  unsigned sum = kFrameStart;
  for (int i = 3; i < total - 1; ++i) sum += frame[i];
  if (static_cast<BYTE>(sum) != frame[total - 1])
    TRACE("answer of %d bytes, block %d: checksum %02x, expected %02x\n", total, block, frame[total - 1],
          static_cast<unsigned>(static_cast<BYTE>(sum)));

  // Frames the length alone does not make an answer stay for the resend's reset.
  if (rule.kind == FrameKind::kName &&
      (block != kSystemBlock || (item != kNameItem && item != kHideNameItem)))
    return;
  if (rule.kind == FrameKind::kModule && !rule.takenForOtherBlocks &&
      (block < rule.firstBlock || block > rule.lastBlock))
    return;
  // A frame that answers another request (a late or repeated answer) must not take the head with it.
  if (!FrameAnswersHead(total, block, item)) {
    TRACE("answer of %d bytes for block %d item %d does not answer the head; dropped\n", total, block, item);
    ResetReceive();
    return;
  }

  switch (rule.kind) {
    case FrameKind::kItem: {
      const int word = SystemItemWord(item);
      if (item == 3) {
        g_ParamImage[kWordLRIndependent] = static_cast<short>(data[0] | (data[1] << 8));
      } else if (word >= 0) {
        for (int k = 0; k < 2 && word + k < kParamImageWords; ++k) g_ParamImage[word + k] = data[k];
      }
      PopHead();
      if (item == kItemLastOfReadBack) notices.Add(WM_DEVICE_ONLINE);
      return;
    }
    case FrameKind::kPassword:
      std::memcpy(g_PanelPassword, data, kPanelPasswordBytes);
      PopHead();
      return;
    case FrameKind::kStatus: {
      const int keyShift = data[kStatusKeyShiftByte];
      PopHead();
      if (source == ReplySource::kSerial) {
        if (keyShift <= kMaxKeyShift)
          notices.Add(WM_DEVICE_KEY_SHIFT, static_cast<WPARAM>(keyShift));
        else
          TRACE("status answer with key shift %d ignored\n", keyShift);
      }
      return;
    }
    case FrameKind::kName:
      StoreName(item == kNameItem ? 0 : 1);
      PopHead();
      return;
    case FrameKind::kModule:
      break;
  }

  int module = rule.firstBlock;
  bool store = true;
  if (rule.lastBlock >= 0) {
    module = block;
    store = block >= rule.firstBlock && block <= rule.lastBlock;
  }
  ModuleBlock dest;
  if (store && GetModuleBlock(module, dest)) {
    StoreWords(dest.base, dest.words, data, dataBytes);
    ClampEQRecords(dest.base, dest.words);
  }
  PopHead();

  if (total == 29) {  // the volumes end a mode recall and a write-all
    if (g_RecallModeWait) {
      notices.Add(WM_DEVICE_MODE_RECALLED);
    } else if (g_WriteAllWait) {
      g_WriteAllWait = FALSE;
      notices.Add(WM_UPLOAD_ALL_DONE);
    }
  } else if (total == 59 && block == 24 && g_RecallHideModeWait) {
    notices.Add(WM_HIDDEN_MODE_RECALLED);
  }
}
