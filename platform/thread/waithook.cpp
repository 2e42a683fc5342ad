#include "platform/thread/waithook.h"

#include <thread>

namespace zorbel {
namespace {
std::atomic<SentMessagePump> g_pump{nullptr};
}

SentMessagePump SetSentMessagePump(SentMessagePump pump) {
  return g_pump.exchange(pump, std::memory_order_acq_rel);
}

void PumpSentMessages() {
  if (SentMessagePump pump = g_pump.load(std::memory_order_acquire)) pump();
}

void SentWake::Notify() {
  m_pending.store(true, std::memory_order_release);
  for (;;) {
    {
      std::lock_guard<std::mutex> lk(m_lock);
      if (m_waitMutex == nullptr) return;  // not in a wait: the next wait sees the flag first
      // Taking the waiter's mutex after setting the flag means the waiter either has not yet
      // looked at the flag or already sleeps on its condition: the notify cannot fall between.
      // Only tried: the waiter holds its mutex while it enters or leaves a scope.
      if (m_waitMutex->try_lock()) {
        m_waitMutex->unlock();
        m_waitCv->notify_all();
        return;
      }
    }
    std::this_thread::yield();
  }
}

SentWake::WaitScope::WaitScope(SentWake& wake, std::mutex* mutex, std::condition_variable* cv)
    : m_wake(wake) {
  std::lock_guard<std::mutex> lk(wake.m_lock);
  m_prevMutex = wake.m_waitMutex;
  m_prevCv = wake.m_waitCv;
  wake.m_waitMutex = mutex;
  wake.m_waitCv = cv;
}

SentWake::WaitScope::~WaitScope() {
  std::lock_guard<std::mutex> lk(m_wake.m_lock);
  m_wake.m_waitMutex = m_prevMutex;
  m_wake.m_waitCv = m_prevCv;
}

std::shared_ptr<SentWake> ThisThreadSentWake() {
  thread_local std::shared_ptr<SentWake> wake = std::make_shared<SentWake>();
  return wake;
}

}  // namespace zorbel
