/*
 * Gives each thread that uses it a ThreadQueue, made on first use and held by a thread_local
 * holder whose destructor marks the queue dead and answers waiting senders with 0. PostMessage,
 * PostInputMessage, SendMessage and TranslateMessage add to a queue under its mutex, and the
 * posting calls then wake its thread. Retrieve takes messages sent from other threads first, then
 * posted, input, quit, a paint from the installed provider and finally the oldest pending timer.
 * GetMessageUntil and WaitMessageUntil alternate Retrieve with WaitOn, which sleeps until the
 * queue is woken or the next timer falls due. Timers live in the queue and become WM_TIMER only
 * when retrieved.
 */
#include "platform/ui/msgqueue.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <string>

#include "platform/core/clock.h"
#include "platform/thread/waithook.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/winapp.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace zorbel {
namespace {

// Clock() milliseconds cut to 32 bits, so the value wraps after about 49.7 days, as a tick count
// does.
DWORD MessageTime() { return static_cast<DWORD>(Clock().NowMicros() / 1000); }

// The result and done flag are written under the sender's mutex, the same lock SendMessage reads
// done under, and the wake comes only after that lock is released.
void Complete(SentItem& item, LRESULT result) {
  std::shared_ptr<ThreadQueue> sender = item.sender;
  {
    std::lock_guard<std::mutex> lk(sender->m);
    item.result = result;
    item.done = true;
  }
  sender->Wake();
}

// Ends the thread's queue with the thread: senders still waiting get 0 back.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> q;
  // Runs when the owning thread ends. Setting dead under the lock makes later posts, sends and
  // SetTimer calls to this queue fail. The sent items are swapped out and completed after the lock
  // is dropped, because Complete takes each sender's mutex.
  ~QueueHolder() {
    if (!q) return;
    std::deque<std::shared_ptr<SentItem>> orphans;
    {
      std::lock_guard<std::mutex> lk(q->m);
      q->dead = true;
      orphans.swap(q->sent);
      q->timers.clear();
      q->posted.clear();
      q->input.clear();
    }
    for (auto& item : orphans) Complete(*item, 0);
  }
};
thread_local QueueHolder t_queue;

// Null until SetPaintProvider is called; while null, Retrieve never produces WM_PAINT.
std::atomic<PaintProvider> g_paintProvider{nullptr};

}  // namespace

UINT ControlKeyCharacter(const MSG& msg) {
  switch (msg.wParam) {
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_TAB:
      return '\t';
    case VK_BACK:
      return 0x08;
    default:
      return 0;
  }
}

namespace {

// The Ctrl test comes before lower-casing, so with Ctrl held 'A' gives 1 instead of 'a'. Shift is
// not consulted, so letters are always lower case. VK_NUMPAD3 gives '3'.
UINT DefaultKeyTranslator(const MSG& msg) {
  const UINT vk = static_cast<UINT>(msg.wParam);
  if (vk >= '0' && vk <= '9') return vk;
  // With Ctrl a letter is a command (Ctrl+V pastes), no text: its control character, as desktops
  // give it.
  if (vk >= 'A' && vk <= 'Z' && GetKeyState(VK_CONTROL) < 0) return vk - 'A' + 1;
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  if (const UINT control = ControlKeyCharacter(msg)) return control;
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
      return '.';
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      return '-';
    default:
      return 0;
  }
}
// Never null: SetKeyTranslator substitutes the default for null, so TranslateMessage calls it
// without a check.
std::atomic<KeyTranslator> g_keyTranslator{&DefaultKeyTranslator};

// Both bounds 0 means no filter; otherwise the range is inclusive, so lo = hi = WM_TIMER takes
// only timers.
bool InRange(UINT message, UINT lo, UINT hi) {
  return (lo == 0 && hi == 0) || (message >= lo && message <= hi);
}

// A null filter matches every message. A filter of -1 matches only messages posted with no window,
// which are thread messages.
bool WindowMatches(HWND hwnd, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<INT_PTR>(-1))) return hwnd == nullptr;
  return hwnd == filter;
}

// Marks expired timers pending (one pending message per timer) and moves each due time past now,
// so a late thread gets one tick, not a burst.
void UpdateTimers(ThreadQueue& q, std::uint64_t now) {
  // An expiry at exactly now counts. Example: period 15625, due 100000, now 140000 gives 40000 /
  // 15625 = 2, plus 1, so due becomes 100000 + 3 * 15625 = 146875, the first expiry after now.
  // firedAt keeps the oldest expiry that has not been retrieved. The period is never 0 because
  // TimerPeriodMicros returns at least one tick.
  for (Timer& t : q.timers) {
    if (now < t.due) continue;
    if (!t.pending) {
      t.pending = true;
      t.firedAt = t.due;
    }
    t.due += t.period * ((now - t.due) / t.period + 1);
  }
}

// The returned pointer points into q.timers and is valid only while q.m is held and the vector is
// unchanged.
Timer* FindTimer(ThreadQueue& q, HWND hwnd, UINT_PTR id) {
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return it == q.timers.end() ? nullptr : &*it;
}

// These overloads let TakeFrom walk both the posted MSG list and the input list.
const MSG& MessageOf(const MSG& m) { return m; }
const MSG& MessageOf(const InputMessage& m) { return m.msg; }

// Read by GetMessagePos; it changes only when an input message is removed from the queue.
thread_local POINT t_messagePos{0, 0};

// Input taken from the queue sets the thread's key state and pointer place to the ones that came
// with it.
void Retrieved(const MSG&) {}
// Runs only on removal, so peeking at input without PM_REMOVE leaves the key state and pointer
// place unchanged.
void Retrieved(const InputMessage& m) {
  SetThreadKeyStates(m.keys);
  t_messagePos = m.msg.pt;
  ui::InputTaken(m.msg);
}

// Takes the first matching item in queue order. When nothing matches, out is left untouched and
// the result is false.
template <class Item>
bool TakeFrom(std::deque<Item>& list, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    const MSG& m = MessageOf(*it);
    if (WindowMatches(m.hwnd, filter) && InRange(m.message, lo, hi)) {
      *out = m;
      if (remove) {
        Retrieved(*it);
        if (it == list.begin())
          list.pop_front();  // the usual case, and far cheaper than an erase
        else
          list.erase(it);
      }
      return true;
    }
  }
  return false;
}

// Sent messages run window procedures, which can lock q.m themselves (PostMessage does), so they
// are handled before the lock is taken. WM_QUIT is reported only when no posted or input message
// matches. A peek without removal leaves quit set.
bool Retrieve(ThreadQueue& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  if (q.hasSent.load(std::memory_order_acquire)) DeliverSentMessages();
  {
    std::lock_guard<std::mutex> lk(q.m);
    if (TakeFrom(q.posted, out, filter, lo, hi, remove)) return true;
    if (TakeFrom(q.input, out, filter, lo, hi, remove)) return true;
    if (q.quit && InRange(WM_QUIT, lo, hi)) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(q.quitCode);
      out->time = MessageTime();
      if (remove) q.quit = false;
      return true;
    }
  }
  // The provider is called without q.m held, and the remove flag plays no part here: the window
  // keeps being offered until its paint validates it.
  if (PaintProvider paint = g_paintProvider.load(std::memory_order_acquire);
      paint && InRange(WM_PAINT, lo, hi)) {
    if (HWND hwnd = paint(filter)) {
      *out = MSG{};
      out->hwnd = hwnd;
      out->message = WM_PAINT;
      out->time = MessageTime();
      return true;
    }
  }
  // Among the pending timers, the one with the oldest firedAt wins, and ties go to the lower seq,
  // which is the one created first. Its time is the expiry in milliseconds, not the retrieval
  // time, and lParam carries the proc so DispatchMessage can call it.
  if (!InRange(WM_TIMER, lo, hi)) return false;
  std::lock_guard<std::mutex> lk(q.m);
  UpdateTimers(q, Clock().NowMicros());
  Timer* best = nullptr;
  for (Timer& t : q.timers) {
    if (!t.pending || !WindowMatches(t.hwnd, filter)) continue;
    if (!best || t.firedAt < best->firedAt || (t.firedAt == best->firedAt && t.seq < best->seq)) best = &t;
  }
  if (!best) return false;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = static_cast<DWORD>(best->firedAt / 1000);
  if (remove) best->pending = false;
  return true;
}

// Takes q.m itself, so it must not be called while the lock is held. The result is kNoDeadline
// when the queue has no timers.
std::uint64_t NextDue(ThreadQueue& q) {
  std::lock_guard<std::mutex> lk(q.m);
  // Expired timers are marked pending first, so every due time returned lies in the future and a
  // wait that cannot take the pending tick (filtered out) does not spin.
  UpdateTimers(q, Clock().NowMicros());
  std::uint64_t next = kNoDeadline;
  for (const Timer& t : q.timers) next = std::min(next, t.due);
  return next;
}

// Blocks the calling thread until it has something to look at or `deadline` passes.
void WaitOn(ThreadQueue& q, std::uint64_t deadline) {
  // Sleeps until the queue is woken or until the earlier of the deadline and the next timer
  // expiry. NextDue locks q.m, so no lock may be held here.
  Backend().WaitForEvents(q.signal, std::min(deadline, NextDue(q)));
}

// Never deleted, so it can still be used from static destructors at exit; the same holds for
// RegisteredNames.
std::mutex& RegisteredMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<std::string, UINT>& RegisteredNames() {
  static auto* names = new std::map<std::string, UINT>;
  return *names;
}

// Thread timer ids start at 1. g_timerSeq orders timers whose firedAt is equal.
std::atomic<UINT_PTR> g_nextThreadTimerId{1};
std::atomic<std::uint64_t> g_timerSeq{0};

}  // namespace

namespace {
// The calling thread's queue, made on first use, without taking a reference to it.
ThreadQueue& OwnQueue() {
  // The sent-message pump is registered once per process, before the first queue exists.
  if (!t_queue.q) {
    static std::once_flag pumpInstalled;
    std::call_once(pumpInstalled, [] { SetSentMessagePump(&DeliverSentMessages); });
    t_queue.q = std::make_shared<ThreadQueue>();
  }
  return *t_queue.q;
}
}  // namespace

// The shared reference lets a caller keep the queue alive after its thread has ended.
std::shared_ptr<ThreadQueue> CurrentQueue() {
  OwnQueue();
  return t_queue.q;
}

// Returns null when the thread never used a queue, and never creates one.
ThreadQueue* CurrentQueueIfAny() { return t_queue.q.get(); }

// Pops one item at a time under the lock and runs it outside the lock. hasSent is cleared as soon
// as the list empties, so Retrieve's unlocked check skips this call. If a handler throws, its
// sender gets 0 and the exception propagates; the remaining items stay queued with hasSent still
// true.
void DeliverSentMessages() {
  ThreadQueue* q = CurrentQueueIfAny();
  if (!q) return;
  while (q->hasSent.load(std::memory_order_acquire)) {
    std::shared_ptr<SentItem> item;
    {
      std::lock_guard<std::mutex> lk(q->m);
      if (q->sent.empty()) {
        q->hasSent.store(false, std::memory_order_release);
        return;
      }
      item = q->sent.front();
      q->sent.pop_front();
      if (q->sent.empty()) q->hasSent.store(false, std::memory_order_release);
    }
    LRESULT result = 0;
    try {
      result = CallWindow(item->hwnd, item->message, item->wParam, item->lParam);
    } catch (...) {
      Complete(*item, 0);
      throw;
    }
    Complete(*item, result);
  }
}

// Rounds up to whole ticks: 20 ms gives 20000 µs, and (20000 + 15624) / 15625 = 2 ticks, so 31250
// µs. 0 ms gives max(1, 0) = 1 tick, 15625 µs. The 64-bit product cannot overflow for any UINT.
std::uint64_t TimerPeriodMicros(UINT elapseMs) {
  const std::uint64_t micros = static_cast<std::uint64_t>(elapseMs) * 1000;
  const std::uint64_t ticks = std::max<std::uint64_t>(1, (micros + kTimerTickMicros - 1) / kTimerTickMicros);
  return ticks * kTimerTickMicros;
}

void ForgetWindowInQueue(ThreadQueue& q, HWND hwnd) {
  std::lock_guard<std::mutex> lk(q.m);
  std::erase_if(q.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
  std::erase_if(q.posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  std::erase_if(q.input, [hwnd](const InputMessage& m) { return m.msg.hwnd == hwnd; });
}

// Without a queue this gives kNoDeadline and does not create one.
std::uint64_t NextTimerDue() {
  ThreadQueue* q = CurrentQueueIfAny();
  return q ? NextDue(*q) : kNoDeadline;
}

// A nonzero pre-translation result means the message was consumed: it is neither translated nor
// dispatched. Translating before dispatch pushes the WM_CHAR to the front of the posted list, so
// it is the next message retrieved.
void PumpOneMessage(MSG& msg) {
  CWinApp* app = AfxGetApp();
  const BOOL taken = app ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
  if (taken) return;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

// The queue is checked before the deadline, so a message that is already waiting is returned even
// after the deadline has passed. kNoDeadline never times out.
int GetMessageUntil(LPMSG lpMsg, std::uint64_t deadline) {
  ThreadQueue& q = OwnQueue();
  for (;;) {
    if (Retrieve(q, lpMsg, nullptr, 0, 0, true)) return lpMsg->message == WM_QUIT ? 0 : 1;
    if (deadline != kNoDeadline && Clock().NowMicros() >= deadline) return -1;
    WaitOn(q, deadline);
  }
}

// Sent messages are handled on both sides of the wait: before it, so a sender is not kept waiting
// through the sleep, and after it, so a send that woke the thread is answered before returning.
void WaitMessageUntil(std::uint64_t deadline) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  DeliverSentMessages();
  WaitOn(*q, deadline);
  DeliverSentMessages();
}

// The pointer position and async key states are captured when the message is posted; Retrieved
// restores them when the message is removed. Returns FALSE for a window with no queue or a queue
// whose thread has ended.
BOOL PostInputMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> q = QueueOfWindow(hWnd);
  if (!q) return FALSE;
  POINT pointer{0, 0};
  ::GetCursorPos(&pointer);
  {
    std::lock_guard<std::mutex> lk(q->m);
    if (q->dead) return FALSE;
    q->input.push_back(
        InputMessage{MSG{hWnd, message, wParam, lParam, MessageTime(), pointer}, AsyncKeyStates()});
  }
  q->Wake();
  return TRUE;
}

// The release store pairs with the acquire load in Retrieve.
void SetPaintProvider(PaintProvider provider) { g_paintProvider.store(provider, std::memory_order_release); }

void WakeWindowThread(HWND hWnd) {
  if (std::shared_ptr<ThreadQueue> q = QueueOfWindow(hWnd)) q->Wake();
}

void SetKeyTranslator(KeyTranslator translator) {
  g_keyTranslator.store(translator ? translator : &DefaultKeyTranslator, std::memory_order_release);
}

}  // namespace zorbel

using namespace zorbel;

// A null hWnd posts a thread message to the caller's own queue, which a filter of -1 selects. An
// unknown window gives FALSE. The time is read before the lock is taken.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* q = nullptr;
  if (!hWnd)
    q = &OwnQueue();
  else if (const WindowRoute* route = RouteOfWindow(hWnd))
    q = route->queue.get();
  if (!q) return FALSE;
  const DWORD time = MessageTime();
  {
    std::lock_guard<std::mutex> lk(q->m);
    if (q->dead) return FALSE;
    // Filled in place: a message built aside and copied in stalls on reading back its own stores.
    MSG& m = q->posted.emplace_back();
    m.hwnd = hWnd;
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = time;
  }
  q->Wake();
  return TRUE;
}

// The unlocked dead check is only an early exit; the check is repeated under target->m before
// queuing. On the same thread the window procedure is called directly, with no queue. The loop
// waits on the caller's own signal, which Complete wakes. If the target thread ends first, its
// QueueHolder completes the item with 0.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> target = QueueOfWindow(hWnd);
  if (!target || target->dead) return 0;
  if (target->thread == std::this_thread::get_id()) return CallWindow(hWnd, Msg, wParam, lParam);

  std::shared_ptr<ThreadQueue> self = CurrentQueue();
  auto item = std::make_shared<SentItem>();
  item->hwnd = hWnd;
  item->message = Msg;
  item->wParam = wParam;
  item->lParam = lParam;
  item->sender = self;
  {
    std::lock_guard<std::mutex> lk(target->m);
    if (target->dead) return 0;
    target->sent.push_back(item);
    target->hasSent.store(true, std::memory_order_release);
  }
  target->Wake();
  target->sentWake->Notify();
  for (;;) {
    // Keep handling what others send to us, or two threads sending to each other would hang.
    DeliverSentMessages();
    {
      std::lock_guard<std::mutex> lk(self->m);
      if (item->done) return item->result;
    }
    Backend().WaitForEvents(self->signal, kNoDeadline);
  }
}

// Only the PM_REMOVE bit of wRemoveMsg is looked at.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) return FALSE;
  return Retrieve(OwnQueue(), lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)
             ? TRUE
             : FALSE;
}

// A WM_TIMER that carries a proc goes to that proc with the expiry time and skips the window
// procedure. Any other message with no window is dropped and gives 0.
LRESULT DispatchMessage(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  return CallWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// The character message goes to the front of the posted list, so it comes next, before messages
// posted earlier. Example: a WM_KEYDOWN for 'A' queues WM_CHAR 'a' with the same lParam, time and
// pt. No wake is needed because this is the calling thread's own queue.
BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  const UINT ch = g_keyTranslator.load(std::memory_order_acquire)(*lpMsg);
  if (ch == 0) return FALSE;
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  const UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  {
    std::lock_guard<std::mutex> lk(q->m);
    q->posted.push_front(MSG{lpMsg->hwnd, message, ch, lpMsg->lParam, lpMsg->time, lpMsg->pt});
  }
  return TRUE;
}

// Sets a flag instead of queuing a message, so repeated calls keep only the last exit code.
void PostQuitMessage(int nExitCode) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  {
    std::lock_guard<std::mutex> lk(q->m);
    q->quit = true;
    q->quitCode = nExitCode;
  }
  q->Wake();
}

// Each coordinate keeps its low 16 bits, so a negative x or y survives as a signed short.
DWORD GetMessagePos() {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(t_messagePos.x), static_cast<WORD>(t_messagePos.y)));
}

// Timers are matched by (window, id). For a thread timer (null hWnd) the id is looked up as given,
// and only a new thread timer gets a fresh id from g_nextThreadTimerId. Setting an existing timer
// restarts its phase at now + period and drops its pending tick and any skip.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  std::shared_ptr<ThreadQueue> q = hWnd ? QueueOfWindow(hWnd) : CurrentQueue();
  if (!q) return 0;
  const std::uint64_t period = TimerPeriodMicros(uElapse);
  const std::uint64_t now = Clock().NowMicros();
  {
    std::lock_guard<std::mutex> lk(q->m);
    if (q->dead) return 0;
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
    if (!hWnd && it == q->timers.end()) nIDEvent = g_nextThreadTimerId.fetch_add(1);
    if (it == q->timers.end()) {
      Timer t;
      t.hwnd = hWnd;
      t.id = nIDEvent;
      t.seq = g_timerSeq.fetch_add(1);
      q->timers.push_back(t);
      it = q->timers.end() - 1;
    }
    it->proc = lpTimerFunc;
    it->period = period;
    it->due = now + period;
    it->pending = false;
    it->skipped = 0;
  }
  q->Wake();
  return nIDEvent != 0 ? nIDEvent : 1;
}

// The pending flag lives in the Timer, so erasing the timer also drops a WM_TIMER not yet
// retrieved.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::shared_ptr<ThreadQueue> q = hWnd ? QueueOfWindow(hWnd) : CurrentQueue();
  if (!q) return FALSE;
  std::lock_guard<std::mutex> lk(q->m);
  return std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; }) > 0
             ? TRUE
             : FALSE;
}

namespace zorbel {

// Refused while a tick is pending. Example: period 15625, due 100000, ticks 4 gives skipFrom
// 100000 and due 100000 + 62500 = 162500.
BOOL SkipTimerTicks(HWND hWnd, UINT_PTR nIDEvent, std::uint64_t ticks) {
  std::shared_ptr<ThreadQueue> q = hWnd ? QueueOfWindow(hWnd) : CurrentQueue();
  if (!q) return FALSE;
  std::lock_guard<std::mutex> lk(q->m);
  Timer* it = FindTimer(*q, hWnd, nIDEvent);
  if (!it || it->pending) return FALSE;
  it->skipFrom = it->due;
  it->skipped = ticks;
  it->due += ticks * it->period;
  return TRUE;
}

// Example: skipFrom 100000, period 15625, skipped 4, now 120000. Then (19999 / 15625) + 1 = 2
// expiries passed, at 100000 and 115625, and due goes back to 131250, the first expiry after now.
// With now = 100000, passed is 0 and due stays 100000, the next tick. Once the skip has run out,
// due is left as UpdateTimers set it.
std::uint64_t EndTimerSkip(HWND hWnd, UINT_PTR nIDEvent) {
  std::shared_ptr<ThreadQueue> q = hWnd ? QueueOfWindow(hWnd) : CurrentQueue();
  if (!q) return 0;
  const std::uint64_t now = Clock().NowMicros();
  std::lock_guard<std::mutex> lk(q->m);
  Timer* it = FindTimer(*q, hWnd, nIDEvent);
  if (!it || it->skipped == 0) return 0;
  // An expiry due right now has not fired yet: it is not skipped but comes as the next tick.
  const std::uint64_t passed =
      now <= it->skipFrom ? 0 : std::min(it->skipped, (now - it->skipFrom - 1) / it->period + 1);
  // Before the skip ran out the timer has not fired since: it takes up its phase again.
  if (passed < it->skipped) it->due = it->skipFrom + passed * it->period;
  it->skipped = 0;
  return passed;
}

}  // namespace zorbel

// Names are lower-cased byte by byte before lookup, and the registry is shared by every thread
// under one mutex. The first new name gets 0xC000 and the next 0xC001, so at most 0x4000 names
// fit; beyond that the result is 0.
UINT RegisterWindowMessage(LPCTSTR lpString) {
  if (!lpString || !*lpString) return 0;
  std::string key(lpString);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::lock_guard<std::mutex> lk(RegisteredMutex());
  auto& names = RegisteredNames();
  if (auto it = names.find(key); it != names.end()) return it->second;
  const UINT next = 0xC000 + static_cast<UINT>(names.size());
  if (next > 0xFFFF) return 0;
  names.emplace(key, next);
  return next;
}
