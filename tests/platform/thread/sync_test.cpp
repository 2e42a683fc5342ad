/*
 * Exercises the event and critical-section primitives: auto-reset events that one wait empties,
 * manual-reset events that stay set, waking a waiter on another thread, and a recursive lock no
 * other thread can take until every hold on it is released.
 */
#include "platform/thread/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thread/thread.h"

TEST(Event, AutoResetWakeConsumesEverySignalBeforeIt) {
  HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(e, 0));
  SetEvent(e);
  SetEvent(e);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(e, 0));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(e, 10));  // both signals went with the one wake-up
  EXPECT_TRUE(CloseHandle(e));

  // Created already signalled, so the first zero-timeout wait succeeds and resets it, and the
  // second times out.
  HANDLE on = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(on, 0));
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(on, 0));
  EXPECT_TRUE(CloseHandle(on));
}

TEST(Event, ManualResetStaysSignalled) {
  HANDLE h = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(h, 0));
  EXPECT_TRUE(SetEvent(h));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_TRUE(CloseHandle(h));
}

TEST(Event, WakesAWaiterOnAnotherThread) {
  HANDLE go = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woke{0};
  std::thread waiter([&] {
    if (WaitForSingleObject(go, INFINITE) == WAIT_OBJECT_0) ++woke;
  });
  // The 10 ms pause lets the waiter block first, so woke still being 0 shows it really waited.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(0, woke);
  SetEvent(go);
  waiter.join();
  EXPECT_EQ(1, woke);
  EXPECT_TRUE(CloseHandle(go));
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CCriticalSection cs;
  {
    CSingleLock outer(&cs, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    CSingleLock inner(&cs);
    EXPECT_TRUE(inner.Lock());  // the same thread again
    BOOL otherGotIt = TRUE;
    // Lock(20) from another thread times out and returns FALSE while this thread holds cs.
    std::thread([&] { otherGotIt = cs.Lock(20); }).join();
    EXPECT_FALSE(otherGotIt);
    inner.Unlock();
    EXPECT_FALSE(inner.IsLocked());
    std::thread([&] { otherGotIt = cs.Lock(20); }).join();
    EXPECT_FALSE(otherGotIt);  // still held once by `outer`
  }
  // A fresh thread with a one-second limit gets the lock only if both holds ended when outer and
  // inner left scope; it unlocks at once so cs is free when destroyed.
  BOOL otherGotIt = FALSE;
  std::thread([&] {
    otherGotIt = cs.Lock(1000);
    if (otherGotIt) cs.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);  // released when the locks went out of scope
}
