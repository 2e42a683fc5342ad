/*
 * Runs each thread body on a detached std::thread that shares a kernel object with the handle:
 * StartThread registers the handle first, and Run waits until the suspend count reaches zero or
 * the last handle closes, then runs the body and records its exit code for waiters and
 * GetExitCodeThread. AfxBeginThread wraps this in a CWinThread record linked to the thread through
 * a ZorbelThreadLink. Thread ids come from a counter, not the system.
 */
#include "platform/thread/thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/lasterror.h"
#include "platform/core/trace.h"
#include "platform/thread/pumpingwait.h"

IMPLEMENT_DYNAMIC(CWinThread, CObject)

struct ZorbelThreadLink {
  std::mutex lock;
  CWinThread* record = nullptr;  // null once the owner has deleted it
};

namespace {

std::atomic<DWORD> g_nextThreadId{1000};
thread_local DWORD t_threadId = 0;

// Each call hands out the next id in steps of four from 1000: 1000, 1004, 1008.
DWORD NewThreadId() { return g_nextThreadId.fetch_add(4); }

pid_t SystemThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Maps the seven priority levels to nice values from 19 down to -20; any other value returns false
// and leaves the priority unchanged.
bool NiceFor(int priority, int& nice) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
      nice = 19;
      return true;
    case THREAD_PRIORITY_LOWEST:
      nice = 10;
      return true;
    case THREAD_PRIORITY_BELOW_NORMAL:
      nice = 5;
      return true;
    case THREAD_PRIORITY_NORMAL:
      nice = 0;
      return true;
    case THREAD_PRIORITY_ABOVE_NORMAL:
      nice = -5;
      return true;
    case THREAD_PRIORITY_HIGHEST:
      nice = -10;
      return true;
    case THREAD_PRIORITY_TIME_CRITICAL:
      nice = -20;
      return true;
    default:
      return false;
  }
}

void ApplyPriority(pid_t tid, int priority) {
  int nice = 0;
  if (!NiceFor(priority, nice)) return;
  // Best effort: without the right to raise priority the thread simply keeps its nice value.
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) != 0)
    TRACE("thread priority %d not applied (errno %d)\n", priority, errno);
}

class ThreadObject final : public zorbel::KernelObject {
 public:
  DWORD Wait(DWORD timeoutMs) override {
    std::unique_lock<std::mutex> lock(m_lock);
    return zorbel::PumpingWait(lock, m_cv, timeoutMs, [&] { return m_finished; }) ? WAIT_OBJECT_0
                                                                                  : WAIT_TIMEOUT;
  }

  static void Run(std::shared_ptr<ThreadObject> self) {
    // Set before the body runs, so GetCurrentThreadId inside it returns the same id handed to the
    // creator.
    t_threadId = self->m_id;
    {
      std::unique_lock<std::mutex> lock(self->m_lock);
      // A suspended thread parks here until Resume brings the count to zero or OnLastHandleClosed
      // cancels it; a cancelled thread finishes with code 0 without running the body.
      self->m_cv.wait(lock, [&] { return self->m_suspendCount == 0 || self->m_cancelled; });
      if (self->m_cancelled) {
        self->Finish(lock, 0);
        return;
      }
      // The system thread id is known only here, so a priority stored before start is applied now;
      // SetPriority applies later changes only while m_running is set.
      self->m_tid = SystemThreadId();
      self->m_running = true;
      if (self->m_priority != THREAD_PRIORITY_NORMAL) ApplyPriority(self->m_tid, self->m_priority);
    }
    t_self = self.get();
    DWORD code = 0;
    try {
      code = self->m_body();
    } catch (...) {
      TRACE("thread %u ended by an exception\n", self->m_id);
      // An escaping exception ends just this thread, with exit code 0xFFFFFFFF, instead of
      // reaching std::thread and terminating the process.
      code = static_cast<DWORD>(-1);
    }
    t_self = nullptr;
    std::unique_lock<std::mutex> lock(self->m_lock);
    self->Finish(lock, code);
  }

  DWORD Resume() {
    std::lock_guard<std::mutex> lock(m_lock);
    const DWORD previous = static_cast<DWORD>(m_suspendCount);
    // Returns the count before the call; resuming a thread that is not suspended leaves the count
    // at zero and returns 0.
    if (m_suspendCount > 0 && --m_suspendCount == 0) m_cv.notify_all();
    return previous;
  }

  void SetPriority(int priority) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_priority = priority;
    if (m_running && !m_finished) ApplyPriority(m_tid, priority);
  }
  DWORD ExitCode() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_finished ? m_exitCode : STILL_ACTIVE;
  }

  static thread_local ThreadObject* t_self;

  std::function<DWORD()> m_body;
  DWORD m_id = 0;
  int m_suspendCount = 0;

 protected:
  // Nobody can resume a thread that no handle names any more: let it go without running.
  void OnLastHandleClosed() override {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only a thread still parked in Run is cancelled; one already running goes on to the end of
    // its body.
    if (m_suspendCount > 0 && !m_running) {
      m_cancelled = true;
      m_cv.notify_all();
    }
  }

 private:
  void Finish(std::unique_lock<std::mutex>& lock, DWORD code) {
    m_exitCode = code;
    m_finished = true;
    lock.unlock();
    m_cv.notify_all();
  }

  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_cancelled = false;
  bool m_running = false;
  bool m_finished = false;
  DWORD m_exitCode = STILL_ACTIVE;
  int m_priority = THREAD_PRIORITY_NORMAL;
  pid_t m_tid = 0;
};

thread_local ThreadObject* ThreadObject::t_self = nullptr;

HANDLE StartThread(std::function<DWORD()> body, DWORD flags, DWORD* threadId,
                   int priority = THREAD_PRIORITY_NORMAL) {
  auto object = std::make_shared<ThreadObject>();
  object->m_body = std::move(body);
  object->m_id = NewThreadId();
  object->m_suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  // Only stores the priority here, since m_running is still false; Run applies it once the thread
  // has a system id.
  object->SetPriority(priority);
  // The handle exists before the thread runs, so even a thread that ends at once can be waited on.
  HANDLE handle = zorbel::RegisterHandle(object);
  try {
    // The std::thread holds its own shared_ptr to the object, so the object lives until Run
    // returns even if every handle is closed.
    std::thread(&ThreadObject::Run, object).detach();
  } catch (const std::system_error&) {
    zorbel::ReleaseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = object->m_id;
  return handle;
}

}  // namespace

DWORD ResumeThread(HANDLE thread) {
  auto object = zorbel::LookupHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  auto object = zorbel::LookupHandleAs<ThreadObject>(thread);
  if (!object || !exitCode) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  // A thread not started here gets its id on first request, from the same counter.
  if (t_threadId == 0) t_threadId = NewThreadId();
  return t_threadId;
}

void Sleep(DWORD ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  zorbel::Clock().SleepMicros(static_cast<std::uint64_t>(ms) * 1000);
}

unsigned long long GetTickCount64() { return zorbel::Clock().NowMicros() / 1000; }

CWinThread::~CWinThread() {
  if (m_link) {
    std::lock_guard<std::mutex> lock(m_link->lock);
    // Tells a thread still running not to delete this record after its procedure returns.
    m_link->record = nullptr;
  }
  if (m_hThread) CloseHandle(m_hThread);
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT, DWORD flags,
                           LPSECURITY_ATTRIBUTES) {
  if (!proc) return nullptr;
  auto* record = new CWinThread;
  record->m_pfnThreadProc = proc;
  record->m_pThreadParams = param;
  auto link = std::make_shared<ZorbelThreadLink>();
  link->record = record;
  record->m_link = link;
  // Held back until the record is complete, whatever the caller asked for.
  DWORD id = 0;
  HANDLE h = StartThread(
      [link, proc, param] {
        const UINT code = proc(param);
        CWinThread* own = nullptr;
        {
          std::lock_guard<std::mutex> lock(link->lock);
          // Taking the record out under the lock means the thread deletes it only when auto-delete
          // is set and the owner's destructor has not cleared the link first.
          if (link->record && link->record->m_bAutoDelete) std::swap(own, link->record);
        }
        delete own;
        return static_cast<DWORD>(code);
      },
      CREATE_SUSPENDED, &id, priority);
  if (!h) {
    delete record;
    return nullptr;
  }
  record->m_hThread = h;
  record->m_nThreadID = id;
  // Resumed only after m_hThread and m_nThreadID are stored, so an auto-deleting thread cannot
  // free the record while they are still being written.
  if (!(flags & CREATE_SUSPENDED)) ::ResumeThread(h);
  return record;
}
