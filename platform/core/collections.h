// Collections of the class library: CArray (by value), CObArray (object pointers, never deleted
// by the array) and CPtrList (a doubly linked list walked with POSITION values).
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
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_items.empty(); }

  // Grows with default values or shrinks; the growth hint is not needed here.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    (void)growBy;
    m_items.resize(static_cast<size_t>(std::max<INT_PTR>(newSize, 0)));
  }
  void FreeExtra() { m_items.shrink_to_fit(); }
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
  TYPE* GetData() { return m_items.data(); }

  void SetAtGrow(INT_PTR i, ARG_TYPE v) {
    if (i < 0) return Refuse();
    if (i >= GetSize()) m_items.resize(static_cast<size_t>(i) + 1);
    m_items[static_cast<size_t>(i)] = v;
  }
  INT_PTR Add(ARG_TYPE v) {
    m_items.push_back(v);
    return GetSize() - 1;
  }
  INT_PTR Append(const CArray& src) {
    const INT_PTR first = GetSize();
    if (&src == this) {
      const std::vector<TYPE> copy = src.m_items;
      m_items.insert(m_items.end(), copy.begin(), copy.end());
    } else {
      m_items.insert(m_items.end(), src.m_items.begin(), src.m_items.end());
    }
    return first;
  }
  void Copy(const CArray& src) {
    if (&src != this) m_items = src.m_items;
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
  INT_PTR GetCount() const { return m_items.GetSize(); }
  INT_PTR GetUpperBound() const { return m_items.GetUpperBound(); }
  BOOL IsEmpty() const { return m_items.IsEmpty(); }
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) { m_items.SetSize(newSize, growBy); }
  void FreeExtra() { m_items.FreeExtra(); }
  void RemoveAll() { m_items.RemoveAll(); }

  CObject* GetAt(INT_PTR i) const { return m_items.GetAt(i); }
  void SetAt(INT_PTR i, CObject* p) { m_items.SetAt(i, p); }
  CObject*& ElementAt(INT_PTR i) { return m_items.ElementAt(i); }
  CObject* operator[](INT_PTR i) const { return m_items.GetAt(i); }
  CObject*& operator[](INT_PTR i) { return m_items.ElementAt(i); }
  CObject** GetData() { return m_items.GetData(); }
  const CObject* const* GetData() const { return m_items.GetData(); }

  void SetAtGrow(INT_PTR i, CObject* p) { m_items.SetAtGrow(i, p); }
  INT_PTR Add(CObject* p) { return m_items.Add(p); }
  INT_PTR Append(const CObArray& src) { return m_items.Append(src.m_items); }
  void Copy(const CObArray& src) { m_items.Copy(src.m_items); }
  void InsertAt(INT_PTR i, CObject* p, INT_PTR count = 1) { m_items.InsertAt(i, p, count); }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) { m_items.RemoveAt(i, count); }

 private:
  CArray<CObject*, CObject*> m_items;
};

// A doubly linked list of pointers. A POSITION names one node; it stays valid until that node
// is removed.
class CPtrList : public CObject {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR blockSize = 10);
  ~CPtrList() override;

  INT_PTR GetCount() const { return m_count; }
  INT_PTR GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  // The head or tail of an empty list asserts and gives a null pointer.
  void*& GetHead();
  void* GetHead() const;
  void*& GetTail();
  void* GetTail() const;
  void* RemoveHead();
  void* RemoveTail();
  POSITION AddHead(void* p);
  POSITION AddTail(void* p);
  void AddHead(CPtrList* other);
  void AddTail(CPtrList* other);
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // Returns the element at `pos` and moves `pos` on (nullptr after the last).
  void*& GetNext(POSITION& pos);
  void* GetNext(POSITION& pos) const;
  void*& GetPrev(POSITION& pos);
  void* GetPrev(POSITION& pos) const;
  void*& GetAt(POSITION pos);
  void* GetAt(POSITION pos) const;
  void SetAt(POSITION pos, void* p);
  void RemoveAt(POSITION pos);
  POSITION InsertBefore(POSITION pos, void* p);
  POSITION InsertAfter(POSITION pos, void* p);
  // Searches from after `startAfter` (from the head when null).
  POSITION Find(void* p, POSITION startAfter = nullptr) const;
  // The index-th position from the head, nullptr when out of range.
  POSITION FindIndex(INT_PTR index) const;

 private:
  struct Node;
  static Node* ToNode(POSITION pos) { return reinterpret_cast<Node*>(pos); }
  static POSITION ToPos(Node* node) { return reinterpret_cast<POSITION>(node); }
  void*& NodeValue(Node* node);
  void Unlink(Node* node);

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  INT_PTR m_count = 0;
};
