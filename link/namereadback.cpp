#include "link/namereadback.h"

#include <cstring>

#include "link/linkstate.h"

namespace {

BYTE (&NamesOf(int list))[kModeNameCount][kModeNameBytes] {
  return list == 0 ? g_ModeNames : g_HideModeNames;
}
unsigned& KnownOf(int list) { return list == 0 ? g_ModeNamesKnown : g_HideModeNamesKnown; }

}  // namespace

CNameReadBack::CNameReadBack() { Reset(); }

void CNameReadBack::Reset() {
  for (int list = 0; list < kLists; ++list) {
    std::memset(NamesOf(list), 0, sizeof NamesOf(list));
    KnownOf(list) = 0;
  }
}

void CNameReadBack::Take(int list, int slot, const BYTE* name) {
  if (list < 0 || list >= kLists || slot < 0 || slot >= kModeNameCount) return;
  // A name read before, or given by the user since, is not replaced.
  unsigned& known = KnownOf(list);
  if (!(known & (1u << slot))) {
    std::memcpy(NamesOf(list)[slot], name, kModeNameBytes);
    known |= 1u << slot;
  }
  (list == 0 ? g_ModeNameRecvIndex : g_HideModeNameRecvIndex) = (slot + 1) % kModeNameCount;
}
