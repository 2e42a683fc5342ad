#include "platform/thread/thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/lasterror.h"
#include "platform/thread/sync.h"
#include "platform/thread/waithook.h"

namespace {

struct Job {
  std::atomic<int> runs{0};
  std::atomic<DWORD> seenId{0};
  std::atomic<int> nice{-100};
  HANDLE release = nullptr;  // an event: when set, the job waits for it before returning
};

UINT JobProc(LPVOID param) {
  auto* job = static_cast<Job*>(param);
  job->seenId = GetCurrentThreadId();
  job->nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  if (job->release) WaitForSingleObject(job->release, INFINITE);
  ++job->runs;
  return 42;
}

class ManualClock : public zorbel::IClock {
 public:
  std::uint64_t NowMicros() override { return now; }
  void SleepMicros(std::uint64_t micros) override { now += micros; }
  std::atomic<std::uint64_t> now{5'000'000};
};

// A stand-in for the message layer: the UI thread handles one "sent message" in its pump; the
// sender wakes the UI thread's wait as the message layer does.
std::atomic<DWORD> g_uiThread{0};
std::shared_ptr<zorbel::SentWake> g_uiWake;
std::atomic<bool> g_sent{false};
std::atomic<bool> g_handled{false};
void HandleSentMessages() {
  if (GetCurrentThreadId() == g_uiThread && g_sent.exchange(false)) g_handled = true;
}
// The worker's blocking send: it only returns once the UI thread has handled the message.
UINT SendToUiThenSignal(LPVOID param) {
  g_sent = true;
  g_uiWake->Notify();
  while (!g_handled) std::this_thread::yield();
  if (param) SetEvent(static_cast<HANDLE>(param));
  return 7;
}

class PumpInstalled : public ::testing::Test {
 protected:
  void SetUp() override {
    g_uiThread = GetCurrentThreadId();
    g_uiWake = zorbel::ThisThreadSentWake();
    g_sent = false;
    g_handled = false;
    before_ = zorbel::SetSentMessagePump(&HandleSentMessages);
  }
  // The message layer's pump, installed once per process, must outlive this test.
  void TearDown() override { zorbel::SetSentMessagePump(before_); }

  zorbel::SentMessagePump before_ = nullptr;
};

TEST(WorkerThread, SuspendedStartRunsOnlyAfterResume) {
  Job job;
  CWinThread* t = AfxBeginThread(JobProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(t->m_hThread, 30));
  EXPECT_EQ(0, job.runs);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
  EXPECT_EQ(STILL_ACTIVE, code);

  EXPECT_EQ(1u, t->ResumeThread());
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
  EXPECT_EQ(1, job.runs);
  EXPECT_EQ(t->m_nThreadID, job.seenId);
  EXPECT_NE(GetCurrentThreadId(), job.seenId);
  // The record outlives the thread until its owner lets it go.
  EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
  EXPECT_EQ(42u, code);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 0));
  EXPECT_EQ(0u, t->ResumeThread());
  delete t;
}

TEST(WorkerThread, WaitTimesOutOnRealTimeEvenUnderAVirtualClock) {
  ManualClock clock;  // never advances by itself
  zorbel::SetClock(&clock);
  HANDLE release = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Job job;
  job.release = release;
  CWinThread* t = AfxBeginThread(JobProc, &job);
  ASSERT_NE(nullptr, t);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(t->m_hThread, 50));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  SetEvent(release);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
  zorbel::SetClock(nullptr);
  delete t;
  CloseHandle(release);
}

TEST(WorkerThread, DeletedBeforeResumeNeverRuns) {
  Job job;
  CWinThread* t = AfxBeginThread(JobProc, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, t);
  delete t;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(0, job.runs);
}

TEST(WorkerThread, RecordCanGoBeforeTheThreadEnds) {
  // The owner lets the record go while the thread still runs; the thread must not touch it.
  HANDLE release = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Job job;
  job.release = release;
  CWinThread* t = AfxBeginThread(JobProc, &job);
  ASSERT_NE(nullptr, t);
  delete t;
  SetEvent(release);
  for (int i = 0; i < 500 && job.runs == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(1, job.runs);
  CloseHandle(release);

  // With auto-delete the thread frees its record itself (a leak shows in the sanitizer build).
  Job autoJob;
  CWinThread* self = AfxBeginThread(JobProc, &autoJob, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, self);
  self->m_bAutoDelete = TRUE;
  self->ResumeThread();
  for (int i = 0; i < 500 && autoJob.runs == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(1, autoJob.runs);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST(WorkerThread, ALowPriorityIsApplied) {
  Job job;
  CWinThread* t = AfxBeginThread(JobProc, &job, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
  ASSERT_NE(nullptr, t);
  t->ResumeThread();
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
  EXPECT_GE(job.nice, 10);  // lowering always works; raising may need rights we lack
  delete t;
}

TEST(Handles, BadHandlesAreRefusedNotFollowed) {
  HANDLE made_up = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x12345));
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(made_up, 0));
  EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(nullptr, 0));
  EXPECT_FALSE(CloseHandle(made_up));
  EXPECT_EQ(static_cast<DWORD>(-1), ResumeThread(made_up));
  EXPECT_FALSE(SetEvent(made_up));

  HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(CloseHandle(e));
  EXPECT_FALSE(CloseHandle(e));  // closed handles stay closed
  EXPECT_FALSE(SetEvent(e));
  HANDLE notAThread = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(static_cast<DWORD>(-1), ResumeThread(notAThread));
  CloseHandle(notAThread);
}

TEST(SleepAndTicks, FollowTheClockInForce) {
  ManualClock clock;
  zorbel::SetClock(&clock);
  const auto before = GetTickCount64();
  Sleep(2000);  // returns at once: the virtual clock just moves on
  EXPECT_EQ(before + 2000, GetTickCount64());
  zorbel::SetClock(nullptr);

  const auto realBefore = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - realBefore, 20u);
}

TEST_F(PumpInstalled, JoiningAWorkerThatSendsToUsDoesNotDeadlock) {
  CWinThread* t = AfxBeginThread(SendToUiThenSignal, nullptr);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
  EXPECT_TRUE(g_handled);
  delete t;
}

TEST_F(PumpInstalled, WaitingOnAnEventKeepsHandlingSentMessages) {
  HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  CWinThread* t = AfxBeginThread(SendToUiThenSignal, done);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(done, 5000));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t->m_hThread, 5000));
  delete t;
  CloseHandle(done);
}

}  // namespace
