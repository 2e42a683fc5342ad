/*
 * Implements events as kernel objects holding a flag under a mutex, waited on through PumpingWait
 * so sent messages are still handled, and the lock helper that forwards to any CSyncObject. An
 * auto-reset event clears its flag in the waiter that got it; a manual one stays set until Reset.
 */
#include "platform/thread/sync.h"

#include <condition_variable>

#include "platform/core/lasterror.h"
#include "platform/thread/pumpingwait.h"

namespace {

class EventObject final : public zorbel::KernelObject {
 public:
  EventObject(bool manual, bool signalled) : m_manual(manual), m_signalled(signalled) {}

  DWORD Wait(DWORD timeoutMs) override {
    std::unique_lock<std::mutex> lock(m_lock);
    const bool got = zorbel::PumpingWait(lock, m_cv, timeoutMs, [&] { return m_signalled; });
    if (!got) return WAIT_TIMEOUT;
    // Cleared under the lock PumpingWait returned holding, so of several waiters woken by
    // notify_all only the first consumes an auto-reset signal; the rest see it false and sleep
    // again.
    if (!m_manual) m_signalled = false;
    return WAIT_OBJECT_0;
  }

  void Set() {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_signalled = true;
    }
    m_cv.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_signalled = false;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  const bool m_manual;
  bool m_signalled;
};

std::shared_ptr<EventObject> FindEvent(HANDLE h) { return zorbel::LookupHandleAs<EventObject>(h); }

}  // namespace

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initiallySignalled, const char*) {
  return zorbel::RegisterHandle(
      std::make_shared<EventObject>(manualReset != FALSE, initiallySignalled != FALSE));
}

BOOL SetEvent(HANDLE event) {
  auto e = FindEvent(event);
  if (!e) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
  e->Set();
  return TRUE;
}

BOOL CCriticalSection::Lock(DWORD timeoutMs) {
  if (timeoutMs == INFINITE) return Lock();
  return m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs)) ? TRUE : FALSE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object) {
  if (initialLock) Lock();
}

CSingleLock::~CSingleLock() {
  if (m_locked) Unlock();
}

BOOL CSingleLock::Lock(DWORD timeoutMs) {
  // Locking twice through one helper does not take the object again; the result only reports
  // whether it is held.
  if (!m_object || m_locked) return m_locked;
  m_locked = m_object->Lock(timeoutMs);
  return m_locked;
}

BOOL CSingleLock::Unlock() {
  if (!m_object || !m_locked) return TRUE;
  m_locked = FALSE;
  return m_object->Unlock();
}
