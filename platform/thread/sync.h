// Critical sections and the lock helper of the class library, and the event calls of the system
// API. Waits on events keep handling sent messages; critical sections do not (they are
// held briefly and never across a blocking message).
#pragma once

#include <memory>
#include <mutex>

#include "platform/core/kernelobject.h"
#include "platform/core/types.h"

class CSyncObject {
 public:
  virtual ~CSyncObject() = default;
  virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
};

// A recursive lock: the owning thread may take it again.
class CCriticalSection : public CSyncObject {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() { return m_mutex.lock(), TRUE; }
  BOOL Lock(DWORD timeoutMs) override;
  BOOL Unlock() override { return m_mutex.unlock(), TRUE; }

 private:
  std::recursive_timed_mutex m_mutex;
};

// Holds a sync object for a scope; unlocks on destruction when still locked.
class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD timeoutMs = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return m_locked; }

 private:
  CSyncObject* m_object;
  BOOL m_locked = FALSE;
};

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initiallySignalled,
                   const char* name);
BOOL SetEvent(HANDLE event);
