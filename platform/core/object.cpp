#include "platform/core/object.h"

#include <cstring>
#include <mutex>

#include "platform/core/trace.h"

namespace {

std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}
CRuntimeClass* g_firstClass = nullptr;

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr,
                                       nullptr};

namespace zorbel {
ClassRegistrar::ClassRegistrar(CRuntimeClass* cls) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  cls->m_pNextClass = g_firstClass;
  g_firstClass = cls;
}
}  // namespace zorbel

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  if (!base) return FALSE;
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  if (!className) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryLock());
  for (CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* className) {
  CRuntimeClass* c = FromName(className);
  return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

CDumpContext afxDump;

// Dumps go to the trace output; without it the arguments are still checked but not printed.
#if defined(ZORBEL_TRACE) && ZORBEL_TRACE
#define DUMP(...) ZorbelTrace(__VA_ARGS__)
#else
#define DUMP(...) (false ? ZorbelTrace(__VA_ARGS__) : (void)0)
#endif

CDumpContext& CDumpContext::operator<<(const char* s) {
  DUMP("%s", s ? s : "(null)");
  return *this;
}
CDumpContext& CDumpContext::operator<<(int v) {
  DUMP("%d", v);
  return *this;
}
CDumpContext& CDumpContext::operator<<(UINT v) {
  DUMP("%u", v);
  return *this;
}
CDumpContext& CDumpContext::operator<<(long v) {
  DUMP("%ld", v);
  return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned long v) {
  DUMP("%lu", v);
  return *this;
}
CDumpContext& CDumpContext::operator<<(double v) {
  DUMP("%g", v);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const void* p) {
  DUMP("%p", p);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const CObject* obj) {
  if (obj)
    obj->Dump(*this);
  else
    DUMP("(null object)");
  return *this;
}
