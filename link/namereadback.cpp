#include "link/namereadback.h"

#include <algorithm>
#include <cstring>

#include "link/linkstate.h"
#include "platform/core/trace.h"

namespace {

constexpr unsigned kAllSlots = (1u << kModeNameCount) - 1;
// Beyond the worst case below, for the answer to be read off the line.
constexpr unsigned long long kQuietMarginMs = 100;

void Store(int list, int slot, const BYTE* name) {
  std::memcpy(list == 0 ? g_ModeNames[slot] : g_HideModeNames[slot], name, kModeNameBytes);
}

}  // namespace

CNameReadBack::CNameReadBack() { Reset(); }

void CNameReadBack::Reset() {
  for (Pass& p : m_pass) p = Pass{};
  m_nRereadList = -1;
  m_nRereadSlot = 0;
  m_nQuietAtMs = 0;
  m_bReplaced = FALSE;
}

void CNameReadBack::Take(int list, int slot, const BYTE* name, int writes, unsigned long long firstWriteMs,
                         unsigned long long nowMs) {
  if (list < 0 || list >= kLists || slot < 0 || slot >= kModeNameCount) return;
  Pass& p = m_pass[list];
  if (slot == 0) {
    p.filled = 0;
    p.resent = FALSE;
  }
  std::memcpy(p.names[slot], name, kModeNameBytes);
  p.filled |= 1u << slot;
  // The answer taken for a resent request is still its own; only the ones after it may be late.
  if (!p.resent) Store(list, slot, name);
  if (writes > 1) {
    p.resent = TRUE;
    // The answer came from one of the writes, so the box takes at most as long as since the first;
    // the last write's answer is due that long after it, and the last write was before now.
    const unsigned long long roundTrip = nowMs > firstWriteMs ? nowMs - firstWriteMs : 0;
    m_nQuietAtMs = std::max(m_nQuietAtMs, nowMs + roundTrip + kQuietMarginMs);
  }
  (list == 0 ? g_ModeNameRecvIndex : g_HideModeNameRecvIndex) = (slot + 1) % kModeNameCount;
  if (list == m_nRereadList && slot == m_nRereadSlot) ++m_nRereadSlot;
  if (slot == kModeNameCount - 1 && p.filled == kAllSlots) EndPass(list);
}

void CNameReadBack::EndPass(int list) {
  Pass& p = m_pass[list];
  const BOOL reread = list == m_nRereadList;
  if (reread) m_nRereadList = -1;
  if (!p.resent || (p.havePrevious && std::memcmp(p.previous, p.names, sizeof p.names) == 0)) {
    for (int slot = 0; slot < kModeNameCount; ++slot) Store(list, slot, p.names[slot]);
    p.marked = FALSE;
    p.havePrevious = FALSE;
    p.rereads = 0;
    if (reread) m_bReplaced = TRUE;
    return;
  }
  std::memcpy(p.previous, p.names, sizeof p.names);
  p.havePrevious = TRUE;
  if (p.rereads < kMaxRereads) {
    TRACE(
        "mode names of list %d: a request was resent, the names after it are kept; reading the list again\n",
        list);
    p.marked = TRUE;
    return;
  }
  TRACE("mode names of list %d could not be read without a resend; the previous names stay\n", list);
  p.marked = FALSE;
  p.havePrevious = FALSE;
  p.rereads = 0;
}

BOOL CNameReadBack::NextReread(unsigned long long nowMs, int& list, int& slot) {
  if (nowMs < m_nQuietAtMs) return FALSE;
  if (m_nRereadList < 0) {
    for (int l = 0; l < kLists && m_nRereadList < 0; ++l) {
      if (!m_pass[l].marked) continue;
      m_pass[l].marked = FALSE;
      ++m_pass[l].rereads;
      m_nRereadList = l;
      m_nRereadSlot = 0;
    }
    if (m_nRereadList < 0) return FALSE;
  }
  list = m_nRereadList;
  slot = m_nRereadSlot;
  return TRUE;
}

BOOL CNameReadBack::TakeReplaced() {
  const BOOL replaced = m_bReplaced;
  m_bReplaced = FALSE;
  return replaced;
}
