// CObject: the root of the class library's objects, with run-time class information, dynamic
// creation and serialisation through an archive.
#pragma once

#include "platform/core/trace.h"
#include "platform/core/types.h"

class CArchive;
class CDumpContext;
class CObject;

// Describes one class: its name, size, schema, how to create it and its base.
struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;
  CRuntimeClass* m_pNextClass;  // registry of creatable classes, filled at start-up

  // A new object of this class, or nullptr when the class cannot be created dynamically.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;

  // A class registered by IMPLEMENT_DYNCREATE / IMPLEMENT_SERIAL, by name; nullptr when unknown.
  static CRuntimeClass* FromName(const char* className);
  static CObject* CreateObject(const char* className);
};

namespace zorbel {
// Adds a creatable class to the registry that CRuntimeClass::FromName searches.
struct ClassRegistrar {
  explicit ClassRegistrar(CRuntimeClass* cls);
};
}  // namespace zorbel

class CObject {
 public:
  static CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  // Writes or reads the object's own record; the base has nothing to store.
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsKindOf(const CRuntimeClass* cls) const;
  BOOL IsSerializable() const;

 protected:
  CObject() = default;

 public:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// Diagnostic dump stream; everything goes to the trace output.
class CDumpContext {
 public:
  CDumpContext& operator<<(const char* s);
  CDumpContext& operator<<(int v);
  CDumpContext& operator<<(UINT v);
  CDumpContext& operator<<(long v);
  CDumpContext& operator<<(unsigned long v);
  CDumpContext& operator<<(double v);
  CDumpContext& operator<<(const void* p);
  CDumpContext& operator<<(const CObject* obj);
};
extern CDumpContext afxDump;

// Checks an object pointer in debug builds: not null, and the object's own AssertValid.
#ifdef NDEBUG
#define ASSERT_VALID(pOb) ((void)0)
#else
#define ASSERT_VALID(pOb) ((pOb) ? (pOb)->AssertValid() : ASSERT(!"null object"))
#endif

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)       \
 public:                                  \
  static CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define ZORBEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, creator) \
  CRuntimeClass class_name::class##class_name = {                                   \
      #class_name, static_cast<int>(sizeof(class_name)), (schema),                  \
      (creator),   RUNTIME_CLASS(base_class_name),       nullptr};                  \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  ZORBEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                       \
  CObject* class_name::CreateObject() { return new class_name; }                               \
  ZORBEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
  static const zorbel::ClassRegistrar zorbel_registrar_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                    \
  CObject* class_name::CreateObject() { return new class_name; }                                 \
  ZORBEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (schema), class_name::CreateObject) \
  static const zorbel::ClassRegistrar zorbel_registrar_##class_name(RUNTIME_CLASS(class_name));
