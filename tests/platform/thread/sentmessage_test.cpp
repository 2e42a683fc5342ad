// Waits of this layer together with the real message layer: a UI thread that waits for a worker
// keeps handling what that worker sends to its windows.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/thread/sync.h"
#include "platform/thread/thread.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

const UINT kAsk = WM_USER + 7;

class Counter : public CWnd {
 public:
  std::atomic<int> handled{0};
  DWORD handlerThread = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kAsk) {
      ++handled;
      handlerThread = GetCurrentThreadId();
      return static_cast<LRESULT>(wParam + 1);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct Sender {
  HWND target = nullptr;
  HANDLE done = nullptr;  // an event set when all were answered
  std::atomic<bool> answersRight{true};
};

UINT SendFifty(LPVOID param) {
  auto* s = static_cast<Sender*>(param);
  for (WPARAM i = 0; i < 50; ++i)
    if (::SendMessage(s->target, kAsk, i, 0) != static_cast<LRESULT>(i + 1)) s->answersRight = false;
  if (s->done) SetEvent(s->done);
  return 0;
}

class SentWhileWaiting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  zorbel::headless::TestEnvironment env;
  Counter wnd;
};

// With a time limit and without one: a wait without one sleeps until the sender's message wakes it.
constexpr DWORD kLimits[] = {10000, INFINITE};

TEST_F(SentWhileWaiting, JoiningTheSenderHandlesItsMessages) {
  for (DWORD limit : kLimits) {
    wnd.handled = 0;
    Sender sender;
    sender.target = wnd.m_hWnd;
    CWinThread* worker = AfxBeginThread(SendFifty, &sender, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, worker);
    worker->ResumeThread();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker->m_hThread, limit)) << limit;
    EXPECT_EQ(50, wnd.handled) << limit;
    EXPECT_TRUE(sender.answersRight) << limit;
    EXPECT_EQ(GetCurrentThreadId(), wnd.handlerThread) << limit;
    delete worker;
  }
}

TEST_F(SentWhileWaiting, WaitingForAnEventHandlesTheSendersMessages) {
  for (DWORD limit : kLimits) {
    wnd.handled = 0;
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    Sender sender;
    sender.target = wnd.m_hWnd;
    sender.done = done;
    CWinThread* worker = AfxBeginThread(SendFifty, &sender);
    ASSERT_NE(nullptr, worker);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(done, limit)) << limit;
    EXPECT_EQ(50, wnd.handled) << limit;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker->m_hThread, limit)) << limit;
    delete worker;
    CloseHandle(done);
  }
}

}  // namespace
