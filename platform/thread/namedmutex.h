// Named mutexes, used by the program only to tell whether another copy already runs. A name is
// held system-wide through a lock file (flock) under $XDG_RUNTIME_DIR, or /tmp when that is not
// set; the lock goes away with the last handle in the holding process, or when that process ends.
#pragma once

#include <string>

#include "platform/core/kernelobject.h"
#include "platform/core/types.h"

constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

// Returns a handle in every case but a system failure (then nullptr). The last error is
// ERROR_ALREADY_EXISTS when the name was already held, by another process or by this one, and
// ERROR_SUCCESS when this call took it. Ownership is not tracked: the program never waits on it.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, const char* name);
// A handle when the name is held anywhere, else nullptr with ERROR_FILE_NOT_FOUND.
HANDLE OpenMutex(DWORD access, BOOL inheritHandle, const char* name);
BOOL ReleaseMutex(HANDLE mutex);

namespace zorbel {
// The lock file that stands for a mutex name.
std::string MutexLockPath(const char* name);
}  // namespace zorbel
