/*
 * Emulates Win32 global memory handles on the C heap. A mutex-guarded map from handle to block
 * records each allocation's address, size and lock count. Moveable blocks get counter-made handles
 * and fixed ones use their address. Lock, Unlock and Free act only on handles found in the map.
 */
#include "platform/audio/globalmem.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/core/lasterror.h"

namespace {

struct Block {
  void* data;
  std::size_t size;
  int locks;
};

std::mutex g_mutex;
std::map<HGLOBAL, Block> g_blocks;
// Moveable handles are this counter shifted left by 4, so they start at 0x100000 and are distinct
// from one another.
ULONG_PTR g_nextHandle = 0x10000;

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  // malloc(0) may return null, so a zero-byte request allocates one byte and still gets a handle.
  void* data = std::malloc(bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(data, 0, bytes);
  std::lock_guard<std::mutex> lock(g_mutex);
  // A fixed block's handle is its address, as callers of fixed blocks expect.
  HGLOBAL h = (flags & GMEM_MOVEABLE) ? reinterpret_cast<HGLOBAL>(g_nextHandle++ << 4) : data;
  g_blocks[h] = Block{data, bytes, 0};
  return h;
}

LPVOID GlobalLock(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_blocks.find(h);
  if (it == g_blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_blocks.find(h);
  if (it == g_blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks > 0) --it->second.locks;
  SetLastError(ERROR_SUCCESS);
  // Reports whether locks remain: after two GlobalLock calls the first unlock returns TRUE and the
  // second FALSE.
  return it->second.locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  void* data;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_blocks.find(h);
    if (it == g_blocks.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return h;
    }
    data = it->second.data;
    g_blocks.erase(it);
  }
  // Freed outside the mutex, after the entry left the map, so no lookup can reach the freed
  // memory.
  std::free(data);
  return nullptr;
}
