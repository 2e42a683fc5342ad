// The per-thread queue: posting and sending within and across threads, retrieval order and
// filters, key translation, pre-translation through the parents, window destruction.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/thread/thread.h"
#include "platform/thread/waithook.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

namespace {

using zorbel::headless::RunUntilIdle;

const UINT kNote = WM_USER + 1;
const UINT kAsk = WM_USER + 2;

// Records every message it handles; kAsk returns wParam * 2.
class Recorder : public CWnd {
 public:
  // One record per handled message, together with the thread that ran it, so tests can check
  // order, arguments and the dispatching thread.
  std::vector<MSG> seen;
  std::vector<std::thread::id> threads;
  // Returned by every PreTranslateMessage call. FALSE declines, so the message goes on to the next
  // level and then to dispatch.
  BOOL preTranslateResult = FALSE;
  std::vector<UINT> preTranslated;
  std::function<void(UINT, WPARAM, LPARAM)> onMessage;

  // With a parent it creates a visible child carrying id; without one it creates a top-level
  // popup.
  BOOL Make(CWnd* parent = nullptr, UINT id = 0) {
    if (parent) return Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
    return CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const MSG& m : seen) out.push_back(m.message);
    return out;
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    preTranslated.push_back(pMsg->message);
    return preTranslateResult;
  }

 protected:
  // Only the listed messages and those from WM_USER up are recorded, so creation messages never
  // appear in seen. kAsk answers wParam * 2, which cross-thread tests read back as the send's
  // result.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER || message == WM_TIMER || message == WM_CHAR || message == WM_KEYDOWN ||
        message == WM_PAINT || message == WM_DESTROY || message == WM_LBUTTONDOWN) {
      seen.push_back(MSG{m_hWnd, message, wParam, lParam, 0, POINT{0, 0}});
      threads.push_back(std::this_thread::get_id());
      if (onMessage) onMessage(message, wParam, lParam);
      if (message == kAsk) return static_cast<LRESULT>(wParam * 2);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class QueueTest : public ::testing::Test {
 protected:
  // Every test starts with wnd created on the test's own thread, which is the thread that
  // dispatches its messages.
  void SetUp() override { ASSERT_TRUE(wnd.Make()); }
  zorbel::headless::TestEnvironment env;
  Recorder wnd;
};

// A send on the owning thread calls the handler directly, even when nested inside another handler.
// RunUntilIdle's count of 0 shows nothing went through the queue.
TEST_F(QueueTest, SendOnSameThreadIsADirectCall) {
  bool inner = false;
  wnd.onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == kNote) inner = wnd.SendMessage(kAsk, 4) == 8;  // nested send inside a handler
  };
  EXPECT_EQ(wnd.SendMessage(kNote), 0);
  EXPECT_TRUE(inner);
  EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{kNote, kAsk}));
  EXPECT_EQ(RunUntilIdle(), 0);  // nothing went through the queue
}

// Posts made inside the handler for 0 queue behind the already-posted 1, giving 0, 1, 2, 3.
// RunUntilIdle returns how many messages it dispatched.
TEST_F(QueueTest, PostedMessagesRunAfterThePostersHandlerInOrder) {
  wnd.onMessage = [&](UINT m, WPARAM w, LPARAM) {
    if (m == kNote && w == 0) {
      wnd.PostMessage(kNote, 2);
      wnd.PostMessage(kNote, 3);
      EXPECT_EQ(wnd.seen.size(), 1u);  // not handled yet
    }
  };
  wnd.PostMessage(kNote, 0);
  wnd.PostMessage(kNote, 1);
  EXPECT_EQ(RunUntilIdle(), 4);
  ASSERT_EQ(wnd.seen.size(), 4u);
  for (WPARAM i = 0; i < 4; ++i) EXPECT_EQ(wnd.seen[i].wParam, i);
}

// Each of three threads posts lParam 0 to 1999 with its own index in wParam. The check below
// requires each sender's lParams to arrive consecutively, so none is lost, repeated or reordered.
TEST_F(QueueTest, PostsFromOtherThreadsKeepEachSendersOrder) {
  const int kPerThread = 2000;
  std::vector<std::thread> posters;
  for (int t = 0; t < 3; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) ::PostMessage(wnd.m_hWnd, kNote, static_cast<WPARAM>(t), i);
    });
  // The UI thread keeps retrieving while they post.
  MSG msg;
  while (wnd.seen.size() < 3u * kPerThread) {
    // GetMessageUntil returns 1 for each ordinary message; the loop stops once all 6000 have been
    // handled.
    ASSERT_EQ(zorbel::GetMessageUntil(&msg, zorbel::kNoDeadline), 1);
    DispatchMessage(&msg);
  }
  for (auto& p : posters) p.join();
  std::vector<LPARAM> last(3, -1);
  for (const MSG& m : wnd.seen) {
    EXPECT_EQ(m.lParam, last[m.wParam] + 1);
    last[m.wParam] = m.lParam;
  }
  EXPECT_EQ(wnd.threads.front(), std::this_thread::get_id());
}

// The worker blocks in SendMessage while this thread's PeekMessage calls run the handler. The
// handler ran on this thread, and its 21 * 2 = 42 came back as the worker's result.
TEST_F(QueueTest, CrossThreadSendRunsOnTheOwningThreadAndReturnsTheResult) {
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] { result = ::SendMessage(wnd.m_hWnd, kAsk, 21, 0); });
  MSG msg;
  while (result == -1) {
    // Sent messages are handled inside retrieval; nothing is returned for them.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  }
  worker.join();
  EXPECT_EQ(result, 42);
  ASSERT_EQ(wnd.threads.size(), 1u);
  EXPECT_EQ(wnd.threads[0], std::this_thread::get_id());
}

TEST_F(QueueTest, JoiningAWorkerThatSendsToUsDoesNotDeadlock) {
  // Blocking waits of the layer run the installed pump; a join is such a wait.
  std::atomic<bool> finished{false};
  // Each of the 50 sends blocks until this thread handles it in the pump loop below, so the join
  // happens only after the worker has finished.
  std::thread worker([&] {
    for (WPARAM i = 0; i < 50; ++i) ::SendMessage(wnd.m_hWnd, kAsk, i, 0);
    finished = true;
  });
  while (!finished) zorbel::PumpSentMessages();
  worker.join();
  EXPECT_EQ(wnd.seen.size(), 50u);
}

TEST_F(QueueTest, WaitingForAThreadHandlesWhatItSendsUs) {
  // The read thread's shape: it sends to the main window until told to stop, and the UI thread
  // lowers the flag and waits for it to end.
  struct Shared {
    HWND target;
    std::atomic<bool> run{true};
    std::atomic<int> sent{0};
  } shared;
  shared.target = wnd.m_hWnd;
  // Created suspended, so the thread starts only at ResumeThread. The test owns the returned
  // object and deletes it after the wait.
  CWinThread* thread = AfxBeginThread(
      [](LPVOID p) -> UINT {
        auto* s = static_cast<Shared*>(p);
        while (s->run) {
          ::SendMessage(s->target, kAsk, 1, 0);
          ++s->sent;
        }
        ::SendMessage(s->target, kAsk, 2, 0);  // one more on the way out
        return 0;
      },
      &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->ResumeThread();
  while (shared.sent < 3) zorbel::PumpSentMessages();
  // Lowered once at least three sends have gone through. The worker still makes a final send with
  // wParam 2 and cannot end until it is handled, so reaching WAIT_OBJECT_0 means the wait handled
  // it, as the last record confirms.
  shared.run = false;
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  delete thread;
  ASSERT_FALSE(wnd.seen.empty());
  EXPECT_EQ(wnd.seen.back().wParam, 2u);
}

// While the worker is blocked sending kNote to wnd, our kNote handler sends to r on the worker's
// thread. That can finish only if the blocked send handles incoming sends. The answer is 5 * 2 =
// 10, and the worker gets kNote's 0.
TEST_F(QueueTest, TwoThreadsSendingToEachOtherBothComplete) {
  // Our handler sends to a window of the worker while the worker is blocked sending to us.
  Recorder* remote = nullptr;
  std::atomic<bool> ready{false}, stop{false};
  std::atomic<LRESULT> workerGot{-1};
  std::thread worker([&] {
    Recorder r;
    r.Make();
    // remote is written before ready is set, and the main thread reads it only after seeing ready.
    remote = &r;
    ready = true;
    workerGot = ::SendMessage(wnd.m_hWnd, kNote, 0, 0);
    MSG msg;
    while (!stop) {
      // Keeps r's thread handling messages until the main thread lowers stop. r is destroyed on
      // its own thread when the lambda returns.
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  });
  while (!ready) std::this_thread::yield();
  LRESULT remoteAnswer = 0;
  wnd.onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == kNote) remoteAnswer = ::SendMessage(remote->m_hWnd, kAsk, 5, 0);
  };
  // Each PeekMessage handles the worker's pending send; the loop runs until the worker has stored
  // its result.
  MSG msg;
  while (workerGot == -1) PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
  stop = true;
  worker.join();
  EXPECT_EQ(remoteAnswer, 10);
  EXPECT_EQ(workerGot, 0);
}

// A window whose creating thread has ended gives 0 for a send and FALSE for a post, and so does an
// arbitrary handle value.
TEST_F(QueueTest, SendToAGoneWindowOrEndedThreadReturnsZero) {
  HWND foreign = nullptr;
  std::thread([&] {
    Recorder* r = new Recorder;  // its window outlives its thread
    r->Make();
    foreign = r->m_hWnd;
  }).join();
  EXPECT_EQ(::SendMessage(foreign, kAsk, 3, 0), 0);
  EXPECT_FALSE(::PostMessage(foreign, kAsk, 3, 0));
  EXPECT_EQ(::SendMessage(reinterpret_cast<HWND>(0x12340000), kAsk, 3, 0), 0);
  EXPECT_FALSE(::PostMessage(reinterpret_cast<HWND>(0x12340000), kAsk, 3, 0));
}

TEST_F(QueueTest, RetrievalOrderIsSentPostedInputPaintTimer) {
  // A static, because the provider is a capture-free lambda. Pointing it at wnd marks the window
  // as needing paint, and clearing it stops that.
  static HWND s_paint = nullptr;
  s_paint = wnd.m_hWnd;
  zorbel::SetPaintProvider([](HWND) { return s_paint; });
  wnd.SetTimer(1, 1);
  // The 1 ms timer is due once the clock has moved forward 20000 microseconds.
  env.clock.Advance(20000);  // the timer is due
  zorbel::PostInputMessage(wnd.m_hWnd, WM_LBUTTONDOWN, 0, 0);
  wnd.PostMessage(kNote);
  // The cross-thread send is handled during PumpSentMessages before any peek, so kAsk is first in
  // seen even though it was issued last.
  std::thread worker([&] { ::SendMessage(wnd.m_hWnd, kAsk, 1, 0); });
  while (wnd.seen.empty()) zorbel::PumpSentMessages();
  worker.join();

  MSG msg;
  std::vector<UINT> order;
  // The first three peeks return the posted kNote, then the input message, then WM_PAINT, so a
  // posted message comes before input that was queued earlier.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  // Painting stays wanted until the window is validated: it keeps coming before the timer.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  order.push_back(msg.message);
  s_paint = nullptr;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  order.push_back(msg.message);
  zorbel::SetPaintProvider(nullptr);
  EXPECT_EQ(order, (std::vector<UINT>{kNote, WM_LBUTTONDOWN, WM_PAINT, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(wnd.seen.front().message, kAsk);
}

// Queue after posting: wnd kNote 1, other kAsk 2, wnd kAsk 3. A range filter without a window
// returns the oldest match (2), and PM_NOREMOVE leaves it queued. The window filter skips other's
// message, and the unfiltered peeks then drain the rest in post order.
TEST_F(QueueTest, PeekFiltersByRangeAndWindowAndCanLeaveTheMessage) {
  Recorder other;
  ASSERT_TRUE(other.Make());
  wnd.PostMessage(kNote, 1);
  other.PostMessage(kAsk, 2);
  wnd.PostMessage(kAsk, 3);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, kAsk, kAsk, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&msg, wnd.m_hWnd, kAsk, kAsk, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessage(&msg, wnd.m_hWnd, kAsk, kAsk, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// The queued kNote is outside the filter. WaitMessageUntil must block until something new arrives
// instead of returning at once for it, and the bound of 3 waits for a post made 30 ms later
// catches spinning.
TEST_F(QueueTest, WaitingWithAFilterDoesNotSpinOnMessagesLeftBehind) {
  // The blocking-socket pump's shape: take only some messages, wait for the next new one.
  wnd.PostMessage(kNote);  // stays in the queue throughout
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::PostMessage(wnd.m_hWnd, kAsk, 0, 0);
  });
  MSG msg;
  int waits = 0;
  while (!PeekMessage(&msg, nullptr, kAsk, kAsk, PM_REMOVE)) {
    zorbel::WaitMessageUntil(zorbel::kNoDeadline);
    ++waits;
  }
  poster.join();
  EXPECT_LE(waits, 3);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kNote);
}

TEST_F(QueueTest, QuitComesAfterPostedMessages) {
  wnd.PostMessage(kNote);
  PostQuitMessage(3);
  MSG msg;
  EXPECT_EQ(zorbel::GetMessageUntil(&msg, zorbel::kNoDeadline), 1);
  EXPECT_EQ(msg.message, kNote);
  // The quit comes only after the earlier posted kNote; GetMessageUntil returns 0 for it, with the
  // exit code in wParam.
  EXPECT_EQ(zorbel::GetMessageUntil(&msg, zorbel::kNoDeadline), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, KeyDownIsTranslatedToACharacterThatComesNext) {
  wnd.PostMessage(kNote);
  MSG key{wnd.m_hWnd, WM_KEYDOWN, 'Q', 1, 0, POINT{0, 0}};
  // PumpOneMessage translates and dispatches the key. Its WM_CHAR is handled before the kNote
  // posted earlier, and the unshifted 'Q' gives 'q'.
  zorbel::PumpOneMessage(key);
  RunUntilIdle();
  ASSERT_EQ(wnd.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, kNote}));
  EXPECT_EQ(wnd.seen[1].wParam, static_cast<WPARAM>('q'));

  struct {
    UINT vk, ch;
  } keys[] = {{'7', '7'},        {VK_NUMPAD0 + 3, '3'}, {VK_RETURN, '\r'},
              {VK_DECIMAL, '.'}, {VK_OEM_MINUS, '-'},   {VK_LEFT, 0}};
  for (auto k : keys) {
    wnd.seen.clear();
    MSG m{wnd.m_hWnd, WM_KEYDOWN, k.vk, 1, 0, POINT{0, 0}};
    // TranslateMessage returns TRUE only when it produced a character; VK_LEFT produces none. The
    // character is queued, so RunUntilIdle delivers it.
    EXPECT_EQ(TranslateMessage(&m), k.ch != 0);
    RunUntilIdle();
    if (k.ch) {
      ASSERT_EQ(wnd.seen.size(), 1u);
      EXPECT_EQ(wnd.seen[0].wParam, k.ch);
    } else {
      EXPECT_TRUE(wnd.seen.empty());
    }
  }
}

// control, page and wnd are asked in that order. Each sees both the key and its character, so the
// character also went through pre-translation, and translation happened only after every level
// declined.
TEST_F(QueueTest, PreTranslateWalksFromTheTargetUpThroughItsParents) {
  Recorder page, control;
  ASSERT_TRUE(page.Make(&wnd, 10));
  ASSERT_TRUE(control.Make(&page, 11));
  // Every level declines: each was asked, and the control gets the key and its character.
  control.PostMessage(WM_KEYDOWN, 'A', 0);
  RunUntilIdle();
  const std::vector<UINT> both{WM_KEYDOWN, WM_CHAR};
  EXPECT_EQ(control.preTranslated, both);
  EXPECT_EQ(page.preTranslated, both);
  EXPECT_EQ(wnd.preTranslated, both);
  EXPECT_EQ(control.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));

  // A parent that takes it stops dispatch (and translation) to the child.
  control.seen.clear();
  wnd.preTranslated.clear();
  // The page takes the key, so wnd above it is never asked and control gets neither the key nor a
  // character.
  page.preTranslateResult = TRUE;
  control.PostMessage(WM_KEYDOWN, 'A', 0);
  RunUntilIdle();
  EXPECT_TRUE(control.seen.empty());
  EXPECT_TRUE(wnd.preTranslated.empty());
}

TEST_F(QueueTest, RegisteredMessagesAreStablePerName) {
  // Registered numbers fall in 0xC000 to 0xFFFF, repeat for the same name regardless of case and
  // differ for another name. An empty or null name gives 0.
  const UINT a = RegisterWindowMessage("CSerialWnd_DefaultComMsg");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("CSerialWnd_DefaultComMsg"), a);
  EXPECT_EQ(RegisterWindowMessage("cserialwnd_defaultcommsg"), a);
  EXPECT_NE(RegisterWindowMessage("SomethingElse"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

TEST_F(QueueTest, DestroyTakesChildrenTimersAndQueuedMessagesAlong) {
  // The parent is heap-allocated so its object can be deleted after its window is gone. The child
  // object stays on the stack to be inspected.
  auto* parent = new Recorder;
  Recorder child;
  ASSERT_TRUE(parent->Make());
  ASSERT_TRUE(child.Make(parent, 5));
  EXPECT_EQ(parent->GetDlgItem(5), &child);
  EXPECT_EQ(child.GetParent(), parent);
  std::vector<std::string> order;
  parent->onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == WM_DESTROY) order.push_back("parent");
  };
  child.onMessage = [&](UINT m, WPARAM, LPARAM) {
    if (m == WM_DESTROY) order.push_back("child");
  };
  const HWND ph = parent->m_hWnd, ch = child.m_hWnd;
  parent->SetTimer(1, 1);
  child.PostMessage(kNote);
  // Destroying the parent sends WM_DESTROY to the parent before the child and invalidates both
  // handles. It also clears the child's m_hWnd and handle mapping, removes the parent's timer and
  // drops the kNote posted to the child.
  EXPECT_TRUE(parent->DestroyWindow());
  EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
  EXPECT_FALSE(IsWindow(ph));
  EXPECT_FALSE(IsWindow(ch));
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(ch), nullptr);
  EXPECT_EQ(zorbel::NextTimerDue(), zorbel::kNoDeadline);
  // The handle was in use just before (the post above): it is refused now, and a message still
  // holding it reaches nobody.
  EXPECT_FALSE(::PostMessage(ch, kNote, 0, 0));
  const MSG stale{ch, kNote, 0, 0, 0, POINT{0, 0}};
  EXPECT_EQ(DispatchMessage(&stale), 0);
  EXPECT_EQ(child.Messages(), (std::vector<UINT>{WM_DESTROY}));
  delete parent;
  // RunFor returning 0 after 100 ms of virtual time shows that neither the removed 1 ms timer nor
  // the dropped post ever arrives.
  EXPECT_EQ(env.RunFor(100000), 0);
}

TEST_F(QueueTest, QueuedMessagesGoToTheObjectBoundToTheHandleWhenDispatched) {
  wnd.PostMessage(kNote, 1);
  RunUntilIdle();
  wnd.PostMessage(kNote, 2);
  Recorder other;
  // kNote 2 was queued while wnd held the handle. After Detach and SubclassWindow, dispatch hands
  // it to other. Detach leaves wnd without a handle, so other destroys the window.
  ASSERT_TRUE(other.SubclassWindow(wnd.Detach()));
  RunUntilIdle();
  ASSERT_EQ(wnd.seen.size(), 1u);
  ASSERT_EQ(other.seen.size(), 1u);
  EXPECT_EQ(other.seen[0].wParam, 2u);
  EXPECT_TRUE(other.DestroyWindow());
}

TEST_F(QueueTest, PostsFromOtherThreadsWhileWindowsComeAndGo) {
  // The UI thread keeps replacing a few windows while three threads post to them and to `wnd`.
  // Every post to `wnd` arrives once and in each sender's order; a post to a window destroyed
  // meanwhile is refused or dropped, never handed to a destroyed object.
  constexpr int kSlots = 4, kPosts = 3000, kPosters = 3;
  std::vector<std::unique_ptr<Recorder>> windows(kSlots);
  std::atomic<HWND> handles[kSlots];
  for (int i = 0; i < kSlots; ++i) {
    windows[i] = std::make_unique<Recorder>();
    ASSERT_TRUE(windows[i]->Make());
    handles[i] = windows[i]->m_hWnd;
  }
  std::atomic<int> running{kPosters};
  std::vector<std::thread> posters;
  for (int t = 0; t < kPosters; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        ::PostMessage(handles[i % kSlots].load(), kNote, static_cast<WPARAM>(t), 0);
        // Every post to wnd must succeed. Posts to the rotating windows may be refused, and their
        // result is ignored.
        EXPECT_TRUE(::PostMessage(wnd.m_hWnd, kNote, static_cast<WPARAM>(t), i));
      }
      --running;
    });
  MSG msg;
  // Runs until every poster has finished and at least 2 × kSlots rounds have passed, so each slot
  // is replaced at least twice. Each round dispatches up to 50 messages, then swaps one window.
  for (int round = 0; running > 0 || round < 2 * kSlots; ++round) {
    for (int n = 0; n < 50 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) DispatchMessage(&msg);
    auto& slot = windows[round % kSlots];
    EXPECT_TRUE(slot->DestroyWindow());
    slot = std::make_unique<Recorder>();
    ASSERT_TRUE(slot->Make());
    // Stored only after the new window exists, so a poster reads either the old handle, now
    // refused, or a live one.
    handles[round % kSlots] = slot->m_hWnd;
  }
  for (auto& p : posters) p.join();
  RunUntilIdle();
  std::vector<LPARAM> last(kPosters, -1);
  for (const MSG& m : wnd.seen) {
    ASSERT_EQ(m.lParam, last[m.wParam] + 1);
    last[m.wParam] = m.lParam;
  }
  // Together with the consecutive check above, each sender's last lParam being kPosts - 1 (2999)
  // shows that every post to wnd arrived.
  for (LPARAM l : last) EXPECT_EQ(l, kPosts - 1);
}

}  // namespace
