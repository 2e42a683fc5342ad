/*
 * Tells the command channel's packets apart by header bytes: byte 3 the command, byte 4 the
 * address (a module index below kBlockModuleCount, or the system address), bytes 5 and 6 the
 * sub-item and its argument. IsRead underlies the read tests, IsLinkRequest the unlink test, and
 * Classify combines them into a kind and a module.
 */
#include "link/packetkinds.h"

#include <cstring>

#include "model/datadefine.h"
#include "model/protocol.h"

namespace packets {

bool IsRead(const CSendData* packet) {
  const BYTE* p = packet ? packet->GetBytes() : nullptr;
  // At least 7 bytes, so the tests built on this may read p[5] and p[6]; a null packet is no read.
  return p && packet->GetLength() >= 7 && p[3] == kCmdRead && p[4] == kAddrSystem;
}

bool IsStatusRead(const CSendData* packet) {
  // A status read must be exactly a read request's length.
  return IsRead(packet) && packet->GetLength() == kReadRequestBytes &&
         packet->GetBytes()[5] == kSubReadModule && packet->GetBytes()[6] == kStatusBlock;
}

bool IsLinkRequest(const CSendData* packet) {
  const BYTE* p = packet ? packet->GetBytes() : nullptr;
  return p && packet->GetLength() >= kReadRequestBytes && p[3] == kCmdWrite && p[4] == kAddrSystem &&
         p[5] == kSubLink;
}

bool IsUnlinkRequest(const CSendData* packet) {
  return IsLinkRequest(packet) && packet->GetBytes()[6] == kUnlinkValue;
}

bool AnswersAlike(const CSendData* earlier, const CSendData* head) {
  // When either is not a read, they are alike only if neither is one.
  if (!IsRead(earlier) || !IsRead(head)) return !IsRead(earlier) && !IsRead(head);
  // A status read at the head is never ended wrongly: a late status answer carries the same
  // status.
  if (IsStatusRead(head)) return false;
  return earlier->GetLength() == head->GetLength() &&
         std::memcmp(earlier->GetBytes(), head->GetBytes(), static_cast<size_t>(head->GetLength())) == 0;
}

int NameReadList(const CSendData* packet) {
  if (!IsRead(packet) || packet->GetLength() != kReadRequestBytes) return -1;
  const BYTE item = packet->GetBytes()[5];
  // Byte 5 picks the list; any other item gives -1.
  return item == kNameItem ? 0 : item == kHideNameItem ? 1 : -1;
}

QueuedPacket Classify(const CSendData* packet) {
  const BYTE* p = packet ? packet->GetBytes() : nullptr;
  const int length = packet ? packet->GetLength() : 0;
  const BOOL sent = packet && packet->GetWriteCount() > 0;
  if (IsRead(packet)) {
    // A module read names its block in byte 6, which must be below kBlockModuleCount; other reads
    // get module -1.
    const bool module = length == kReadRequestBytes && p[5] == kSubReadModule && p[6] < kBlockModuleCount;
    return {module ? PacketKind::kModuleRead : PacketKind::kOtherRead, module ? p[6] : -1, sent};
  }
  // Too short for bytes 5 and 6, or not a write command: another write.
  if (p == nullptr || length < kReadRequestBytes || p[3] != kCmdWrite)
    return {PacketKind::kOtherWrite, -1, sent};
  // An address below the module count is a one-word edit of module p[4].
  if (p[4] < kBlockModuleCount) return {PacketKind::kParamWrite, p[4], sent};
  if (p[4] != kAddrSystem) return {PacketKind::kOtherWrite, -1, sent};
  if (p[5] == kSubBlockWrite && p[6] < kBlockModuleCount) return {PacketKind::kBlockWrite, p[6], sent};
  // A mode save carries a payload beyond the request's length.
  if (length > kReadRequestBytes && (p[5] == kSaveModeItem || p[5] == kSaveHideModeItem))
    return {PacketKind::kModeSave, -1, sent};
  if (IsUnlinkRequest(packet)) return {PacketKind::kUnlink, -1, sent};
  return {PacketKind::kOtherWrite, -1, sent};
}

bool WritesSameWord(const CSendData* a, const CSendData* b) {
  // Compares bytes 3 to 5 (command, address, item), so two writes of the same word with different
  // values match.
  return a->GetLength() == b->GetLength() && a->GetLength() >= kReadRequestBytes &&
         std::memcmp(a->GetBytes() + 3, b->GetBytes() + 3, 3) == 0;
}

}  // namespace packets
