#include "platform/thread/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thread/thread.h"

TEST(Event, AutoResetWakeConsumesEverySignalBeforeIt) {
  CEvent e;  // auto-reset, not signalled
  EXPECT_FALSE(e.Lock(0));
  e.SetEvent();
  e.SetEvent();
  EXPECT_TRUE(e.Lock(0));
  EXPECT_FALSE(e.Lock(10));  // both signals went with the one wake-up

  CEvent on(TRUE);
  EXPECT_TRUE(on.Lock(0));
  EXPECT_FALSE(on.Lock(0));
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
  CEvent go;
  std::atomic<int> woke{0};
  std::thread waiter([&] {
    if (go.Lock(INFINITE)) ++woke;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(0, woke);
  go.SetEvent();
  waiter.join();
  EXPECT_EQ(1, woke);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CCriticalSection cs;
  {
    CSingleLock outer(&cs, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    CSingleLock inner(&cs);
    EXPECT_TRUE(inner.Lock());  // the same thread again
    BOOL otherGotIt = TRUE;
    std::thread([&] { otherGotIt = cs.Lock(20); }).join();
    EXPECT_FALSE(otherGotIt);
    inner.Unlock();
    EXPECT_FALSE(inner.IsLocked());
    std::thread([&] { otherGotIt = cs.Lock(20); }).join();
    EXPECT_FALSE(otherGotIt);  // still held once by `outer`
  }
  BOOL otherGotIt = FALSE;
  std::thread([&] {
    otherGotIt = cs.Lock(1000);
    if (otherGotIt) cs.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);  // released when the locks went out of scope
}

TEST(CriticalSection, SingleLockOnAnEventWaitsForTheSignal) {
  CEvent e;
  CSingleLock lock(&e);
  EXPECT_FALSE(lock.Lock(5));
  e.SetEvent();
  EXPECT_TRUE(lock.Lock(0));
  EXPECT_TRUE(lock.IsLocked());
  CSingleLock none(nullptr, TRUE);
  EXPECT_FALSE(none.IsLocked());
}
