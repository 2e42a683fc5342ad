// Global memory blocks as the wave-in buffers are allocated: handles that are locked to get the
// block's address. Blocks never move here; a handle that is not a live block is refused.
#pragma once

#include <cstddef>

#include "platform/core/types.h"

typedef HANDLE HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null when the memory is not there (the reason in GetLastError()).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address; null for a handle that is not a live block.
LPVOID GlobalLock(HGLOBAL block);
// FALSE once the lock count is back at 0 (or for a bad handle).
BOOL GlobalUnlock(HGLOBAL block);
// Null on success, the handle itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
