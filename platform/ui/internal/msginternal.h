// Shared state of the message layer: thread queues and the window handle table. Not for callers
// outside the window system (platform/ui and its back ends).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/thread/waithook.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/internal/windowextra.h"
#include "platform/ui/keystate.h"
#include "platform/ui/msgdefs.h"

class CWnd;

namespace zorbel {

class ThreadQueue;
class Surface;

struct SentItem {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;  // guarded by the sender's queue mutex
  std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t period = 0;
  std::uint64_t due = 0;      // next expiry
  std::uint64_t firedAt = 0;  // expiry that made it pending
  std::uint64_t seq = 0;      // creation order, for ties
  bool pending = false;
  // A skip (SkipTimerTicks): the first skipped expiry and how many are skipped.
  std::uint64_t skipFrom = 0;
  std::uint64_t skipped = 0;
};

// Mouse and keyboard input, with the key state as it was when the input arrived.
struct InputMessage {
  MSG msg;
  KeyStates keys;
};

class ThreadQueue {
 public:
  std::mutex m;
  std::deque<MSG> posted;
  std::deque<InputMessage> input;
  std::deque<std::shared_ptr<SentItem>> sent;
  // Whether `sent` holds anything, readable without the mutex: a retrieval with nothing sent
  // takes no lock for it.
  std::atomic<bool> hasSent{false};
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  std::atomic<bool> dead{false};  // its thread has ended
  std::thread::id thread = std::this_thread::get_id();
  WakeSignal signal;
  // Wakes the thread out of a blocking wait on a thread or event when a message is sent to it.
  std::shared_ptr<SentWake> sentWake = ThisThreadSentWake();

  void Wake() { Backend().Wake(signal); }
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// nullptr when the calling thread never made one.
ThreadQueue* CurrentQueueIfAny();

struct WindowRecord {
  CWnd* wnd = nullptr;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  std::vector<HWND> children;
  std::vector<HWND> owned;
  DWORD style = 0;  // WS_DISABLED: disabled by the program or held (below)
  DWORD exStyle = 0;
  UINT id = 0;
  bool disabledByProgram = false;  // the last EnableWindow, or WS_DISABLED at creation
  int inputHolds = 0;              // modal windows and wait pop-ups holding this one (CInputHold)
  bool liveWhileHeld = false;      // takes the pointer while its top-level window takes no input
  CString text;
  RECT rect{0, 0, 0, 0};  // in the parent's client coordinates (screen for top-level)
  bool destroying = false;
  std::shared_ptr<ThreadQueue> queue;
  std::shared_ptr<WindowExtra> extra;  // see windowextra.h

  // ---- Windows layer (platform/ui) -------------------------------------------------------
  CString className;
  RECT update{0, 0, 0, 0};  // client coordinates; empty when the window is valid
  bool updateErase = false;
  unsigned validations = 0;  // times the update area was handed out or cleared
  bool minimized = false;
  bool maximized = false;
  bool activateOnShow = true;         // false after SW_SHOWNA / SW_SHOWNOACTIVATE
  RECT restoreRect{0, 0, 0, 0};       // where SC_RESTORE puts a maximised window
  std::vector<HWND> hiddenWithOwner;  // owned pop-ups a minimise hid
  HFONT font = nullptr;               // WM_SETFONT / WM_GETFONT
  HICON bigIcon = nullptr;            // SetIcon
  HICON smallIcon = nullptr;
  std::shared_ptr<Surface> surface;  // top-level windows: what they show
  RECT dirty{0, 0, 0, 0};            // surface area changed since presented
};

// The handle table. Callers take the lock only around reads and writes of records, never while
// calling into a window, and never while holding a queue mutex first... except the retrieval
// code, which looks up validity while holding its queue mutex; so the table lock is always the
// inner one and nothing takes a queue mutex while holding it.
std::mutex& WindowTableMutex();
// nullptr for a stale handle; use under WindowTableMutex().
WindowRecord* FindWindowRecord(HWND hwnd);
HWND NewWindowHandle(WindowRecord record);
void EraseWindowRecord(HWND hwnd);
std::shared_ptr<ThreadQueue> QueueOfWindow(HWND hwnd);

// What posting, the pre-translation walk and dispatch need of a window. Each thread keeps the
// routes it looked up last and uses them without the table lock for as long as no record was
// erased, no object attached or detached and no window's kind changed anywhere.
struct WindowRoute {
  HWND hwnd = nullptr;
  CWnd* wnd = nullptr;
  HWND up = nullptr;  // GetParent's answer: a child's parent, a pop-up's owner
  std::shared_ptr<ThreadQueue> queue;
  std::uint64_t generation = 0;
};
// nullptr for a stale handle. Valid until the calling thread's next lookup; read it on that thread only.
const WindowRoute* RouteOfWindow(HWND hwnd);

// Drops the timers and queued messages of a window being destroyed, so that retrieval never
// needs to ask whether a queued message's window still exists.
void ForgetWindowInQueue(ThreadQueue& q, HWND hwnd);

}  // namespace zorbel
