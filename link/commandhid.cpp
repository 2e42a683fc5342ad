// The command channel over USB HID: the head written as one output report, and the decoder of the
// box's input reports, which reassembles module blocks from their 25-word pieces.
#include <algorithm>
#include <cstring>

#include "link/command.h"
#include "link/linkstate.h"
#include "link/usbhid.h"
#include "model/audiodata.h"
#include "model/paramimage.h"
#include "model/protocol.h"
#include "platform/core/trace.h"
#include "platform/thread/thread.h"

namespace {

// Report bytes: the report id, then the frame or short answer the box sent.
constexpr int kReportFrame = 1;

// Data frame: F5 C0 L command block item|offset data... checksum.
constexpr int kMaxPieceData = 50;  // 25 words
constexpr int kStatusL = 15;
constexpr int kStatusBytes = 11;
constexpr int kVolumesWordsOverHid = 10;  // the box's eleventh volume word does not travel over USB HID
constexpr int kMaxPieces = 8;
// Rounds of asking again for the missing pieces of one block before its head is left to time out.
constexpr int kMaxPieceRetries = 2;

// Request lengths the decoder compares with the head: F5 C0 L B0 1E sub arg...
constexpr int kShortRequestBytes = 9;
constexpr int kCommandRequestBytes = 7;

BOOL IsRead(const CSendData* head, int length) {
  const BYTE* p = head ? head->GetBytes() : nullptr;
  return p && head->GetLength() == length && p[3] == kCmdRead && p[4] == kAddrSystem;
}

// B0 1E 10 module offset: the read of one piece (the status read is B0 1E 10 30 00).
BOOL HeadReadsPiece(const CSendData* head, int module, int offset) {
  if (!IsRead(head, kShortRequestBytes)) return FALSE;
  const BYTE* p = head->GetBytes();
  return p[5] == kSubReadModule && p[6] == module && p[7] == offset;
}

// B0 1E item: the read of a system item.
BOOL HeadReadsItem(const CSendData* head, int item) {
  return IsRead(head, kCommandRequestBytes) && head->GetBytes()[5] == item;
}

// B0 1E 00|20 slot 00: the read of one mode name; the slot, or -1.
int HeadNameSlot(const CSendData* head, int listItem) {
  if (!IsRead(head, kShortRequestBytes)) return -1;
  const BYTE* p = head->GetBytes();
  return p[5] == listItem && p[7] == 0 ? p[6] : -1;
}

// Words of a module that travel over USB HID.
int HidWords(int module, const ModuleBlock& block) {
  return module == kModuleVolumes ? std::min(block.words, kVolumesWordsOverHid) : block.words;
}

}  // namespace

int CCommand::ReceiveHid(const BYTE* report, int length) {
  LinkNotices notices;
  TakeHidReport(report, length, notices);
  SendNotices(notices);
  return 0;
}

void CCommand::TakeHidReport(const BYTE* report, int length, LinkNotices& notices) {
  TRACE("再次联机1\n");
  if (!report || length < kHidReportBytes) {
    TRACE("USB HID report of %d bytes ignored\n", length);
    return;
  }
  CSingleLock lock(&m_lock, TRUE);
  const BYTE* frame = report + kReportFrame;
  if (frame[0] == kFrameStart && frame[1] == kFrameKind) {
    DecodeHidFrame(frame, notices);
    return;
  }
  // F5 C1 and anything else that is neither a frame nor a short answer is not for us.
  if (frame[0] == kShortLead) DecodeHidShort(frame[1], notices);
}

void CCommand::DecodeHidFrame(const BYTE* frame, LinkNotices& notices) {
  constexpr int kFrameRoom = kHidPayloadBytes;
  const int L = frame[2];
  const int block = frame[4];
  // Data bytes the frame says it carries, within the report.
  const int dataBytes = std::clamp(L - 4, 0, kFrameRoom - kFrameHeader);
  if (L + 3 <= kFrameRoom) {
    // Not trusted to reject frames until checked against the box; a mismatch is only reported.
    const BYTE expected = FrameChecksum(frame, L + 3);
    if (frame[L + 2] != expected)
      TRACE("USB HID frame of block %d: checksum %02x, expected %02x\n", block, frame[L + 2], expected);
  }

  if (block == kSystemBlock) {
    DecodeHidItem(frame, dataBytes, notices);
  } else if (block == kStatusBlock) {
    // The status read asks for block 48 like a piece at offset 0.
    if (L != kStatusL || dataBytes < kStatusBytes || !HeadReadsPiece(PeekHead(), kStatusBlock, 0)) return;
    const int keyShift = frame[kFrameHeader + kStatusKeyShiftByte];
    PopHead();
    if (keyShift <= kMaxKeyShift)
      notices.Add(WM_DEVICE_KEY_SHIFT, static_cast<WPARAM>(keyShift));
    else
      TRACE("status answer with key shift %d ignored\n", keyShift);
  } else {
    DecodeHidPiece(frame, dataBytes, notices);
  }
}

void CCommand::DecodeHidPiece(const BYTE* frame, int dataBytes, LinkNotices& notices) {
  const int module = frame[4];
  const int offset = frame[5];
  ModuleBlock block;
  if (!GetModuleBlock(module, block)) return;
  int starts[kMaxPieces];
  const int pieces = std::min(CAudioData::GetModulePartStarts(module, starts, kMaxPieces), kMaxPieces);
  const int index = static_cast<int>(std::find(starts, starts + pieces, offset) - starts);
  // An offset its block does not have, or a piece nobody asked for now: the head stays in flight.
  if (index == pieces) return;
  if (!HeadReadsPiece(PeekHead(), module, offset)) {
    TRACE("piece %d of block %d does not answer the head; ignored\n", offset, module);
    return;
  }
  const int words = HidWords(module, block);
  const int pieceBytes = 2 * std::clamp(words - offset, 0, CAudioData::kPieceWords);
  if (dataBytes < std::min(pieceBytes, kMaxPieceData)) {
    TRACE("piece %d of block %d carries %d bytes of %d; ignored\n", offset, module, dataBytes, pieceBytes);
    return;
  }
  if (TakeCheckAnswer(frame + kFrameHeader, pieceBytes, notices)) return;
  // A block is read from its first piece on; only a round that asks again for missing pieces
  // adds to what has arrived before.
  if (module != m_nHidBlock || (index == 0 && m_nHidRetries == 0)) {
    std::memset(m_byHidBlock, kBlank, sizeof m_byHidBlock);
    m_nHidBlock = module;
    m_nHidPieces = 0;
    m_nHidRetries = 0;
  }
  std::memcpy(m_byHidBlock + kFrameHeader + 2 * offset, frame + kFrameHeader,
              static_cast<size_t>(pieceBytes));
  m_nHidPieces |= 1u << index;
  if (index < pieces - 1) {
    PopHead();
    return;
  }

  const unsigned all = (1u << pieces) - 1;
  if ((m_nHidPieces & all) != all) {
    // A piece went missing (a stray acknowledgement took its request): store nothing and keep the
    // words the image has. Ask for the missing pieces again; after that, let the head time out.
    if (m_nHidRetries < kMaxPieceRetries) {
      ++m_nHidRetries;
      RequestMissingPieces(module, starts, pieces);
    } else {
      TRACE("block %d still misses pieces; not stored\n", module);
    }
    return;
  }

  m_byHidBlock[2] = static_cast<BYTE>(2 * words + 4);
  const BYTE* data = m_byHidBlock + kFrameHeader;
  for (int k = 0; k < words && block.base + k < kParamImageWords; ++k)
    g_ParamImage[block.base + k] = static_cast<short>(data[2 * k] | (data[2 * k + 1] << 8));
  PopHead();
  std::memset(m_byHidBlock, kBlank, sizeof m_byHidBlock);
  m_nHidBlock = -1;
  m_nHidPieces = 0;
  m_nHidRetries = 0;

  NoteBlockStored(module == kModuleVolumes, module == kModuleHideMicB, notices);
}

void CCommand::RequestMissingPieces(int module, const int* starts, int pieces) {
  // The head is the read of the last piece: the missing pieces and then the last one again go
  // out next, in the head's own form with the offset changed.
  BYTE request[kShortRequestBytes];
  std::memcpy(request, PeekHead()->GetBytes(), sizeof request);
  PopHead();
  INT_PTR at = 0;
  for (int i = 0; i < pieces; ++i) {
    if ((m_nHidPieces & (1u << i)) && i != pieces - 1) continue;
    TRACE("block %d: asking again for the piece at %d\n", module, starts[i]);
    (void)module;
    m_queue.InsertAt(at++, NewReadLike(request, 7, static_cast<BYTE>(starts[i])));
  }
}

void CCommand::DecodeHidItem(const BYTE* frame, int dataBytes, LinkNotices& notices) {
  const int item = frame[5];
  const BYTE* data = frame + kFrameHeader;
  const CSendData* head = PeekHead();
  if (item == kNameItem || item == kHideNameItem) {
    // The answer names no slot: it fills the one its request asked for.
    const int slot = HeadNameSlot(head, item);
    if (slot < 0 || dataBytes < kModeNameBytes) return;
    if (slot < kModeNameCount) {
      TakeName(item == kNameItem ? 0 : 1, data);
      return;
    }
    TRACE("name answer for slot %d ignored\n", slot);
    PopHead();
    return;
  }
  if (item == kPasswordItem) {
    if (dataBytes < kPanelPasswordBytes || !HeadReadsItem(head, item)) return;
    std::memcpy(g_PanelPassword, data, kPanelPasswordBytes);
    PopHead();
    return;
  }
  const int word = SystemItemWord(item);
  if (word < 0 || dataBytes < 2 || !HeadReadsItem(head, item)) return;
  if (item == kLRIndependentItem) {
    g_ParamImage[word] = static_cast<short>(data[0] | (data[1] << 8));
  } else {
    for (int k = 0; k < 2 && word + k < kParamImageWords; ++k) g_ParamImage[word + k] = data[k];
  }
  PopHead();
  if (item == kItemLastOfReadBack) notices.Add(WM_DEVICE_ONLINE);
}

void CCommand::DecodeHidShort(BYTE code, LinkNotices& notices) {
  // A short answer never answers a read: one that comes while a read is in flight is late. Nor does
  // it answer a packet that has not gone out: it is a repeat for the packet before.
  const BOOL notForHead = HeadIsRead() || !HeadWritten();
  if (code == kAnswerAck || code == kAnswerLinkAck) ++m_nAcknowledgements;
  switch (code) {
    case kAnswerReset:
      ResetReceive();
      m_waits.ClearResends();  // the box is alive and asks for the packet again
      return;
    case kAnswerAck:
      if (notForHead) {
        TakeShortNotForHead();
        return;
      }
      if (g_UnlinkWait && HeadIsUnlinkRequest()) {
        notices.Add(WM_DEVICE_DISCONNECT);
        return;
      }
      // Before the link is up this is the box's "wait" to the link request.
      if (!g_LinkAnswered) g_LinkWait = TRUE;
      ResetReceive();
      PopHead();
      return;
    case kAnswerLinkAck:
      // Once the link is up only EE BB acknowledges; EE CC just confirms the link again.
      if (!g_LinkAnswered && !notForHead) PopHead();
      g_LinkAnswered = TRUE;
      g_HidAnswered = TRUE;
      ResetReceive();
      return;
    case kAnswerWait:
      g_LinkAnswered = FALSE;
      g_LinkWait = TRUE;
      ResetReceive();
      if (!notForHead) PopHead();
      return;
    default:
      return;
  }
}
