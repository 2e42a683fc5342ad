#include "link/namereadback.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "link/linkstate.h"

namespace {

constexpr unsigned kAllSlots = (1u << kModeNameCount) - 1;
// Beyond the worst case below, for the answer to be read off the line.
constexpr unsigned long long kQuietMarginMs = 100;

BYTE (&NamesOf(int list))[kModeNameCount][kModeNameBytes] {
  return list == 0 ? g_ModeNames : g_HideModeNames;
}
unsigned& KnownOf(int list) { return list == 0 ? g_ModeNamesKnown : g_HideModeNamesKnown; }
unsigned MissingOf(int list) { return kAllSlots & ~KnownOf(list); }

}  // namespace

CNameReadBack::CNameReadBack() { Reset(); }

void CNameReadBack::Reset() {
  for (int list = 0; list < kLists; ++list) {
    std::memset(NamesOf(list), 0, sizeof NamesOf(list));
    KnownOf(list) = 0;
    m_bTrusted[list] = TRUE;
  }
  m_nRereadList = -1;
  m_nRereadSlot = -1;
  m_nQuietAtMs = 0;
  m_bReplaced = FALSE;
}

void CNameReadBack::Take(int list, int slot, const BYTE* name, int writes, unsigned long long firstWriteMs,
                         unsigned long long nowMs) {
  if (list < 0 || list >= kLists || slot < 0 || slot >= kModeNameCount) return;
  const BOOL alone = list == m_nRereadList && slot == m_nRereadSlot;
  if (alone)
    m_nRereadList = -1;
  else if (slot == 0)
    m_bTrusted[list] = TRUE;  // a pass begins
  // The answer taken for a resent request is still its own; only the ones after it may be late.
  // A name read before, or given by the user since, is not replaced.
  unsigned& known = KnownOf(list);
  if ((alone || m_bTrusted[list]) && !(known & (1u << slot))) {
    std::memcpy(NamesOf(list)[slot], name, kModeNameBytes);
    known |= 1u << slot;
    if (alone) m_bReplaced = TRUE;
  }
  if (writes > 1) {
    if (!alone) m_bTrusted[list] = FALSE;
    // The answer came from one of the writes, so the box takes at most as long as since the first;
    // the last write's answer is due that long after it, and the last write was before now.
    const unsigned long long roundTrip = nowMs > firstWriteMs ? nowMs - firstWriteMs : 0;
    m_nQuietAtMs = std::max(m_nQuietAtMs, nowMs + roundTrip + kQuietMarginMs);
  }
  (list == 0 ? g_ModeNameRecvIndex : g_HideModeNameRecvIndex) = (slot + 1) % kModeNameCount;
}

BOOL CNameReadBack::NextReread(unsigned long long nowMs, int& list, int& slot) {
  if (nowMs < m_nQuietAtMs) return FALSE;
  for (int l = 0; l < kLists; ++l) {
    const unsigned missing = MissingOf(l);
    if (missing == 0) continue;
    m_nRereadList = list = l;
    m_nRereadSlot = slot = std::countr_zero(missing);
    return TRUE;
  }
  return FALSE;
}

BOOL CNameReadBack::AwaitsRereads() const {
  for (int l = 0; l < kLists; ++l)
    if (MissingOf(l) != 0) return TRUE;
  return FALSE;
}

BOOL CNameReadBack::TakeReplaced() {
  const BOOL replaced = m_bReplaced;
  m_bReplaced = FALSE;
  return replaced;
}
