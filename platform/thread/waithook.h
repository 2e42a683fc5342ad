// Blocking waits on a thread that owns windows must keep handling messages that other threads
// send to it, or a UI thread that joins a worker blocked in SendMessage would deadlock.
// The message layer installs the pump; every blocking wait of the layer calls PumpSentMessages()
// when its thread's SentWake says something was sent, and sleeps otherwise.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace zorbel {

// Handles the messages sent to the calling thread from other threads; returns at once when none.
using SentMessagePump = void (*)();

// Returns the pump it replaces, so that one installed for a while can be put back.
SentMessagePump SetSentMessagePump(SentMessagePump pump);
void PumpSentMessages();

// Per thread: wakes the thread's blocking wait (PumpingWait) when another thread sends it a
// message, so that the wait sleeps until then instead of looking every so often.
class SentWake {
 public:
  // Any thread: a message was sent to the owning thread.
  void Notify();
  // The owning thread: whether anything was sent since the last call.
  bool Take() { return m_pending.exchange(false, std::memory_order_acq_rel); }

  // The owning thread, holding `mutex`: from now until the scope ends, Notify also wakes `cv`.
  // Scopes nest (a handler run by the pump may wait again).
  class WaitScope {
   public:
    WaitScope(SentWake& wake, std::mutex* mutex, std::condition_variable* cv);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

   private:
    SentWake& m_wake;
    std::mutex* m_prevMutex;
    std::condition_variable* m_prevCv;
  };

 private:
  std::atomic<bool> m_pending{false};
  std::mutex m_lock;  // guards the two below; never waited for while a waiter's mutex is
  std::mutex* m_waitMutex = nullptr;
  std::condition_variable* m_waitCv = nullptr;
};

// The calling thread's SentWake, made on first use.
std::shared_ptr<SentWake> ThisThreadSentWake();

}  // namespace zorbel
