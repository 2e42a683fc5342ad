// Handles of system objects (threads, events, mutexes, file searches). A HANDLE is a number that
// names an entry of one process-wide table, never a raw pointer, so a stale or made-up handle is
// refused with ERROR_INVALID_HANDLE instead of touching freed memory.
#pragma once

#include <atomic>
#include <memory>

#include "platform/core/types.h"

struct SECURITY_ATTRIBUTES;  // accepted and ignored everywhere
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

namespace zorbel {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waits until the object is signalled (WAIT_OBJECT_0) or `timeoutMs` passes (WAIT_TIMEOUT).
  // Objects that cannot be waited on answer WAIT_FAILED.
  virtual DWORD Wait(DWORD timeoutMs);

 protected:
  // Called when the last handle naming the object is closed.
  virtual void OnLastHandleClosed() {}
  int HandleCount() const { return m_handles.load(); }

 private:
  friend HANDLE RegisterHandle(std::shared_ptr<KernelObject>);
  friend bool ReleaseHandle(HANDLE);
  std::atomic<int> m_handles{0};
};

// Enters `object` in the table and returns a new handle for it.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// The object a handle names, or nullptr (with ERROR_INVALID_HANDLE) for a closed or unknown one.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}
// Removes a handle from the table; false when it named nothing.
bool ReleaseHandle(HANDLE handle);

}  // namespace zorbel

BOOL CloseHandle(HANDLE handle);
// Blocking waits keep handling messages sent to the calling thread (see platform/thread/waithook.h).
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
