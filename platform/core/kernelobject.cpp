/*
 * Maps numeric handles to shared kernel objects in one process-wide table guarded by a mutex.
 * RegisterHandle hands out a fresh key and counts the handle on the object. LookupHandle copies
 * out a shared_ptr, so the object outlives a concurrent close for as long as the caller holds it.
 * ReleaseHandle drops the entry and, when the object's last handle goes, calls its
 * OnLastHandleClosed hook.
 */
#include "platform/core/kernelobject.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/lasterror.h"

namespace zorbel {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> entries;
  // Keys run 0x1000, 0x1004, 0x1008 and so on and are never handed out twice, so a closed handle
  // stays unknown instead of naming a later object.
  UINT_PTR next = 0x1000;  // never reused; steps of 4 as handles usually look
};

Table& TheTable() {
  static Table* table = new Table;  // outlives every static destructor that might close a handle
  return *table;
}

UINT_PTR Key(HANDLE h) { return reinterpret_cast<UINT_PTR>(h); }

}  // namespace

// Default for objects that cannot be waited on; WaitForSingleObject passes this result on
// unchanged.
DWORD KernelObject::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  object->m_handles.fetch_add(1);
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.lock);
  const UINT_PTR key = t.next;
  t.next += 4;
  t.entries.emplace(key, std::move(object));
  return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  Table& t = TheTable();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.entries.find(Key(handle));
    if (it != t.entries.end()) return it->second;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool ReleaseHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;
  Table& t = TheTable();
  {
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.entries.find(Key(handle));
    if (it == t.entries.end()) return false;
    object = std::move(it->second);
    t.entries.erase(it);
  }
  // Outside the table lock: the hook may take locks of its own.
  if (object->m_handles.fetch_sub(1) == 1) object->OnLastHandleClosed();
  return true;
}

}  // namespace zorbel

BOOL CloseHandle(HANDLE handle) {
  // ReleaseHandle sets no error itself, so the code is set here.
  if (zorbel::ReleaseHandle(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  std::shared_ptr<zorbel::KernelObject> object = zorbel::LookupHandle(handle);
  if (!object) return WAIT_FAILED;
  return object->Wait(timeoutMs);
}
