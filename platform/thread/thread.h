// Worker threads, thread priorities, Sleep and the tick count.
//
// Waiting on a thread handle (WaitForSingleObject) keeps handling messages sent to the waiting
// thread, so a UI thread can join a worker that is blocked sending to it. Sleep and GetTickCount64
// follow the clock in force (platform/core/clock.h); Sleep handles no messages at all.
#pragma once

#include <memory>

#include "platform/core/kernelobject.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
constexpr DWORD CREATE_SUSPENDED = 0x4;
constexpr DWORD STILL_ACTIVE = 259;

#ifndef WINAPI
#define WINAPI
#endif

typedef UINT (*AFX_THREADPROC)(LPVOID param);

// Lowers the suspend count; the thread starts when it reaches 0. Returns the previous count,
// or 0xFFFFFFFF for a bad handle.
DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE until the thread function has returned, then its result.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();

void Sleep(DWORD ms);
unsigned long long GetTickCount64();

struct ZorbelThreadLink;

// The record of a thread started with AfxBeginThread. It stays valid after the thread has
// returned, until its owner deletes it; set m_bAutoDelete to have the thread delete it on return.
class CWinThread : public CObject {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread() = default;
  ~CWinThread() override;

  DWORD ResumeThread();

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = FALSE;
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

 private:
  friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, LPSECURITY_ATTRIBUTES);
  // Shared with the running thread, which must not touch a record its owner has deleted.
  std::shared_ptr<ZorbelThreadLink> m_link;
};

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
