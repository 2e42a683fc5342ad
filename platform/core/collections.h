// Collections of the class library: CArray (by value) and CObArray (object pointers, never deleted
// by the array).
// Indexes out of range are programming errors: they assert, and in release builds reads give a
// default value and writes are dropped rather than touching memory outside the collection.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/trace.h"

struct ZorbelPosition;
typedef ZorbelPosition* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }

  void RemoveAll() { m_items.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return InRange(i) ? m_items[static_cast<size_t>(i)] : Spare(); }
  TYPE& GetAt(INT_PTR i) { return ElementAt(i); }
  void SetAt(INT_PTR i, ARG_TYPE v) {
    if (InRange(i)) m_items[static_cast<size_t>(i)] = v;
  }
  TYPE& ElementAt(INT_PTR i) { return InRange(i) ? m_items[static_cast<size_t>(i)] : Spare(); }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
  TYPE& operator[](INT_PTR i) { return ElementAt(i); }
  const TYPE* GetData() const { return m_items.data(); }

  INT_PTR Add(ARG_TYPE v) {
    m_items.push_back(v);
    return GetSize() - 1;
  }
  void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1) {
    if (i < 0 || count < 0) return Refuse();
    const TYPE copy = v;  // v may refer into this array
    if (i > GetSize()) m_items.resize(static_cast<size_t>(i));
    m_items.insert(m_items.begin() + i, static_cast<size_t>(count), copy);
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (i < 0 || count < 0 || i + count > GetSize()) return Refuse();
    m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
  }

 private:
  bool InRange(INT_PTR i) const {
    if (i >= 0 && i < GetSize()) return true;
    Refuse();
    return false;
  }
  static void Refuse() { ASSERT(!"collection index out of range"); }
  // Target of out-of-range access in release builds; reset on each use.
  static TYPE& Spare() {
    thread_local TYPE spare{};
    spare = TYPE{};
    return spare;
  }

  std::vector<TYPE> m_items;
};

// An array of object pointers; removing or clearing never deletes the objects.
class CObArray : public CObject {
  DECLARE_SERIAL(CObArray)
 public:
  CObArray() = default;

  INT_PTR GetSize() const { return m_items.GetSize(); }
  void RemoveAll() { m_items.RemoveAll(); }

  CObject* GetAt(INT_PTR i) const { return m_items.GetAt(i); }
  const CObject* const* GetData() const { return m_items.GetData(); }

  INT_PTR Add(CObject* p) { return m_items.Add(p); }
  void InsertAt(INT_PTR i, CObject* p, INT_PTR count = 1) { m_items.InsertAt(i, p, count); }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) { m_items.RemoveAt(i, count); }

 private:
  CArray<CObject*, CObject*> m_items;
};
