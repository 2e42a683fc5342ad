// Named mutexes, used by the program only to tell whether another copy already runs. A name is
// held system-wide through a lock file (flock) under $XDG_RUNTIME_DIR, or /tmp when that is not
// set; the lock goes away with the last handle in the holding process, or when that process ends.
#pragma once

#include <string>

#include "platform/core/kernelobject.h"
#include "platform/core/types.h"

// Returns a handle in every case but a system failure (then nullptr). The last error is
// ERROR_ALREADY_EXISTS when the name was already held, by another process or by this one, and
// ERROR_SUCCESS when this call took it. Ownership is not tracked: the program never waits on it.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, const char* name);

namespace zorbel {
// The lock file that stands for a mutex name.
std::string MutexLockPath(const char* name);
}  // namespace zorbel
