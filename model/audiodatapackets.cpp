// Command packets of the parameter document.
#include <cstring>

#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"

namespace {

// Checksum slot of the long staging buffer, its last byte. FinishLongPacket copies it to byte n +
// 6, which is at most 257, so the copy never overwrites it.
constexpr int kLongChecksumAt = 406;

// The hidden EQ modules end with a fixed 8-word piece: their last word and seven zero words.
constexpr int kHiddenLastPieceWords = 8;

BOOL IsHiddenEQModule(int module) { return module >= kModuleHideMusic && module <= kModuleHideMicB; }

}  // namespace

// Adds kFrameStart and bytes 3 to 7 (command, a, b, low, high) and keeps the low 8 bits; the kind
// and length bytes are not summed. A sum of 0x2A3 gives 0xA3.
BYTE CAudioData::CalcShortChecksum() const {
  unsigned sum = kFrameStart;
  for (int i = 3; i < 8; ++i) sum += m_ShortPacket[i];
  return static_cast<BYTE>(sum);
}

// Same rule over command, a, b and the n data bytes, that is bytes 3 through 5 + n.
BYTE CAudioData::CalcLongChecksum(int n) const {
  unsigned sum = kFrameStart;
  for (int i = 3; i < 6 + n; ++i) sum += m_LongPacket[i];
  return static_cast<BYTE>(sum);
}

BYTE CAudioData::CalcCommandChecksum() const {
  return static_cast<BYTE>(kFrameStart + m_CmdPacket[3] + m_CmdPacket[4] + m_CmdPacket[5]);
}

// The returned record is made by CSendData::Copy, so the next builder may refill the staging
// buffer. m_pPacket and m_nPacketLen describe only the last packet built.
CSendData* CAudioData::FinishPacket(const BYTE* bytes, int length) {
  m_nPacketLen = length;
  m_pSendData = CSendData::Copy(bytes, length);
  m_pPacket = m_pSendData->GetBytes();
  return m_pSendData;
}

CSendData* CAudioData::FinishShortPacket() { return FinishPacket(m_ShortPacket, 9); }

// A long frame is 3 header bytes, then command, a, b, n data bytes and the checksum. For n = 2
// that is 9 bytes, with the checksum at byte 8.
CSendData* CAudioData::FinishLongPacket(int n) {
  // The checksum is kept apart from the data, at the buffer's end.
  m_LongPacket[n + 6] = m_LongPacket[kLongChecksumAt];
  return FinishPacket(m_LongPacket, n + 7);
}

CSendData* CAudioData::FinishCommandPacket() { return FinishPacket(m_CmdPacket, 7); }

// Low byte first: 0x0123 goes out as 0x23, then 0x01.
CSendData* CAudioData::BuildShortPacket(BYTE command, BYTE a, BYTE b, WORD value) {
  return BuildShortPacketBytes(command, a, b, static_cast<BYTE>(value & 0xFF), static_cast<BYTE>(value >> 8));
}

// The length byte counts the bytes after it through the checksum: 6 here, 4 in the command frame,
// n + 4 in the long frame.
CSendData* CAudioData::BuildShortPacketBytes(BYTE command, BYTE a, BYTE b, BYTE low, BYTE high) {
  BYTE* p = m_ShortPacket;
  p[0] = kFrameStart, p[1] = kFrameKind, p[2] = 0x06;
  p[3] = command, p[4] = a, p[5] = b, p[6] = low, p[7] = high;
  p[8] = CalcShortChecksum();
  return FinishShortPacket();
}

CSendData* CAudioData::BuildCommandPacket(BYTE command, BYTE a, BYTE b) {
  BYTE* p = m_CmdPacket;
  p[0] = kFrameStart, p[1] = kFrameKind, p[2] = 0x04;
  p[3] = command, p[4] = a, p[5] = b;
  p[6] = CalcCommandChecksum();
  return FinishCommandPacket();
}

// An n above 251 would overflow the length byte (251 + 4 = 255). A null data pointer is taken only
// when n is 0.
CSendData* CAudioData::BuildLongPacket(BYTE command, BYTE a, BYTE b, const BYTE* data, int n) {
  // The length byte holds n + 4.
  if (n < 0 || n > kMaxLongData || (n > 0 && !data)) return nullptr;
  BYTE* p = m_LongPacket;
  p[0] = kFrameStart, p[1] = kFrameKind, p[2] = static_cast<BYTE>(n + 4);
  p[3] = command, p[4] = a, p[5] = b;
  if (n > 0) std::memmove(p + 6, data, static_cast<size_t>(n));
  p[kLongChecksumAt] = CalcLongChecksum(n);
  return FinishLongPacket(n);
}

// n + 2 bytes go out, so n may be at most 249. The prefix is staged in a local array because
// BuildModulePartPacket's data points into m_BlockData, and writing the prefix there would
// overwrite it.
CSendData* CAudioData::BuildBlockPacket(BYTE command, BYTE module, BYTE startWord, const BYTE* data, int n) {
  if (n < 0 || n + 2 > kMaxLongData || (n > 0 && !data)) return nullptr;
  BYTE staged[kMaxLongData];
  staged[0] = module;
  staged[1] = startWord;
  if (n > 0) std::memcpy(staged + 2, data, static_cast<size_t>(n));
  return BuildLongPacket(command, kAddrSystem, kSubBlockWrite, staged, n + 2);
}

// Copies the module's words from the image into the block staging area from byte 0; returns the count.
int CAudioData::StageModuleWords(int module) {
  ModuleBlock block;
  // Cleared first, so a module without a block leaves the buffer all zero, and bytes past the
  // module's words read as zero.
  std::memset(m_BlockData, 0, sizeof m_BlockData);
  if (!GetModuleBlock(module, block)) return 0;
  std::memcpy(m_BlockData, &g_ParamImage[block.base], static_cast<size_t>(2 * block.words));
  return block.words;
}

// Sends 2 + 2 × words data bytes. A module above 124 words exceeds kMaxLongData, and
// BuildLongPacket returns null.
CSendData* CAudioData::BuildModuleBlockPacket(BYTE command, int module, int startWord) {
  ModuleBlock block;
  if (!GetModuleBlock(module, block)) return nullptr;
  std::memset(m_BlockData, 0, sizeof m_BlockData);
  m_BlockData[0] = static_cast<BYTE>(module);
  m_BlockData[1] = static_cast<BYTE>(startWord);
  std::memcpy(m_BlockData + 2, &g_ParamImage[block.base], static_cast<size_t>(2 * block.words));
  return BuildLongPacket(command, kAddrSystem, kSubBlockWrite, m_BlockData, 2 + 2 * block.words);
}

// Starts run in steps of 25 up to words / 25 × 25, so the count is words / 25 + 1; 115 words give
// 0, 25, 50, 75 and 100. The full count comes back even when starts is null or maxStarts is
// smaller.
int CAudioData::GetModulePartStarts(int module, int* starts, int maxStarts) {
  ModuleBlock block;
  if (!GetModuleBlock(module, block)) return 0;
  int count = 0;
  for (int start = 0; start <= block.words / kPieceWords * kPieceWords; start += kPieceWords) {
    if (count < maxStarts && starts) starts[count] = start;
    ++count;
  }
  return count;
}

// Only those starts are accepted. For a 115-word module the last piece, at 100, carries 16 words;
// for a 26-word hidden EQ module the piece at 25 carries 8.
CSendData* CAudioData::BuildModulePartPacket(BYTE command, int module, int startWord) {
  ModuleBlock block;
  if (!GetModuleBlock(module, block)) return nullptr;
  const int lastStart = block.words / kPieceWords * kPieceWords;
  if (startWord < 0 || startWord > lastStart || startWord % kPieceWords != 0) return nullptr;
  int words = kPieceWords;
  if (startWord == lastStart) {
    // The last piece carries one extra zero word; the box expects it.
    words = IsHiddenEQModule(module) ? kHiddenLastPieceWords : block.words - startWord + 1;
  }
  // Restaging clears the buffer, so the words past the module's end go out as zeros.
  StageModuleWords(module);
  return BuildBlockPacket(command, static_cast<BYTE>(module), static_cast<BYTE>(startWord),
                          m_BlockData + 2 * startWord, 2 * words);
}

CSendData* CAudioData::BuildSystemBlockPacket(BYTE command, int item) {
  std::memset(m_BlockData, 0, sizeof m_BlockData);
  int n = 0;
  switch (item) {
    case kSaveModeItem:
    case kSaveHideModeItem: {
      // The index comes from the box's read-back; a name slot outside the list is never read. A
      // slot that holds neither the box's name nor one the user gave would overwrite it with blanks.
      const bool hidden = item == kSaveHideModeItem;
      int index = hidden ? g_CurHiddenModeIndex : g_CurModeIndex;
      if (index < 0 || index >= kModeNameCount) return nullptr;
      if (!((hidden ? g_HideModeNamesKnown : g_ModeNamesKnown) & (1u << index))) return nullptr;
      const BYTE* name = hidden ? g_HideModeNames[index] : g_ModeNames[index];
      // Data is the slot index, a zero byte, then the name. The item number takes the b byte,
      // where block writes put kSubBlockWrite.
      m_BlockData[0] = static_cast<BYTE>(index);
      m_BlockData[1] = 0;
      std::memcpy(m_BlockData + 2, name, kModeNameBytes);
      n = 2 + kModeNameBytes;
      break;
    }
    case kPasswordItem:
      std::memcpy(m_BlockData, g_PanelPassword, kPanelPasswordBytes);
      n = kPanelPasswordBytes;
      break;
    default:
      return nullptr;
  }
  return BuildLongPacket(command, kAddrSystem, static_cast<BYTE>(item), m_BlockData, n);
}

CSendData* CAudioData::BuildLinkRequestPacket() {
  return BuildShortPacket(kCmdWrite, kAddrSystem, kSubLink, 0x0011);
}

CSendData* CAudioData::BuildUnlinkRequestPacket() {
  return BuildShortPacket(kCmdWrite, kAddrSystem, kSubLink, kUnlinkValue);
}

// Module in the low byte and 0 in the high: the same bytes as BuildReadModulePartPacket with start
// word 0.
CSendData* CAudioData::BuildReadModulePacket(int module) {
  return BuildShortPacketBytes(kCmdRead, kAddrSystem, kSubReadModule, static_cast<BYTE>(module), 0);
}

CSendData* CAudioData::BuildReadModulePartPacket(int module, int startWord) {
  return BuildShortPacketBytes(kCmdRead, kAddrSystem, kSubReadModule, static_cast<BYTE>(module),
                               static_cast<BYTE>(startWord));
}

CSendData* CAudioData::BuildReadModeNamePacket(int index) {
  return BuildShortPacket(kCmdRead, kAddrSystem, kNameItem, static_cast<WORD>(index));
}

CSendData* CAudioData::BuildReadHideModeNamePacket(int index) {
  return BuildShortPacket(kCmdRead, kAddrSystem, kHideNameItem, static_cast<WORD>(index));
}

CSendData* CAudioData::BuildReadSystemPacket(int item) {
  return BuildCommandPacket(kCmdRead, kAddrSystem, static_cast<BYTE>(item));
}

CSendData* CAudioData::BuildReadHideSystemPacket(int item) {
  return BuildCommandPacket(kCmdRead, kAddrSystem, static_cast<BYTE>(item));
}

// The EQ number goes in the b byte, with value 1 as the word.
CSendData* CAudioData::BuildEQResetPacket(int eqNumber) {
  return BuildShortPacket(kCmdWrite, kAddrEQReset, static_cast<BYTE>(eqNumber), 0x0001);
}
