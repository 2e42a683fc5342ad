// The two mode-name lists as the read-back reads them, one name per request.
//
// A name answer carries no slot: it belongs to the name request at the head. The channel sees to
// it that a late answer to an earlier name request is not taken for the head's (see
// CCommand::TakeName), so every answer it hands on here is the named slot's own.
//
// A new link starts with every name blank and marked not read (g_ModeNamesKnown): the names of a
// box linked before are never shown for this one, and a name the user gave since the link stays.
//
// Used by the command channel under its lock; the decoders of every link go through Take.
#pragma once

#include "model/paramimage.h"
#include "platform/core/types.h"

class CNameReadBack {
 public:
  static constexpr int kLists = 2;  // 0 the first list (item 0), 1 the hidden list (item 32)

  CNameReadBack();

  // The answer to the read of `slot` of `list`.
  void Take(int list, int slot, const BYTE* name);
  // A new link or a dropped one: every name blank and not read.
  void Reset();
};
