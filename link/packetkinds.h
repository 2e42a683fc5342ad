// What a packet of the command channel asks of the box, told from its bytes: the channel's queue,
// its answer decoders and its answer waits tell their packets apart by these.
#pragma once

#include "link/senddata.h"

// What a queued packet asks of the box, as the channel tells its packets apart.
enum class PacketKind {
  kBlockWrite,  // a module's block, whole or a piece (a write-all, a hidden write)
  kParamWrite,  // one word of a module: an edit
  kModeSave,    // the box's or a hidden mode saved
  kUnlink,      // the unlink request
  kOtherWrite,  // a system setting, a mode recall, an EQ reset
  kModuleRead,  // a module, whole or a piece (a read-back, a recall)
  kOtherRead,   // the status, a mode name, a system item
};
struct QueuedPacket {
  PacketKind kind;
  int module;  // the module a block, word or module read is of; -1 for the others
  BOOL sent;   // written and not answered yet: it may have reached the box
};

namespace packets {

// B0 1E sub arg0 arg1: the reads of a module, a piece, a name or the status.
constexpr int kReadRequestBytes = 9;

bool IsRead(const CSendData* packet);
// B0 1E 10 30 00: the status read.
bool IsStatusRead(const CSendData* packet);
// 0xB7 1E 40 00: the request to end the link.
bool IsUnlinkRequest(const CSendData* packet);
// B7 1E 30 ...: the link and unlink requests, which only the search and the unlink make.
bool IsLinkRequest(const CSendData* packet);
// A late answer to `earlier` could wrongly end `head`: both are answered short (writes, recalls,
// link and unlink requests), or both are the same read. A read's answer names its block or item, so
// it ends no other read; name answers do not say their slot, and the name read-back counts the late
// ones. A late answer to a status read carries the box's status just as the next one's would.
bool AnswersAlike(const CSendData* earlier, const CSendData* head);
// B0 1E 00|20 slot 00: the read of a mode name; its list (0 the first, 1 the hidden), or -1.
int NameReadList(const CSendData* packet);
// What `packet` asks of the box.
QueuedPacket Classify(const CSendData* packet);
// Both write the same word or item (B? 1E address item ...), so the later one's value is the one
// the box is to keep.
bool WritesSameWord(const CSendData* a, const CSendData* b);

}  // namespace packets
