#include "platform/core/collections.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)

struct CPtrList::Node {
  Node* next;
  Node* prev;
  void* data;
};

CPtrList::CPtrList(INT_PTR) {}

CPtrList::~CPtrList() { RemoveAll(); }

void*& CPtrList::NodeValue(Node* node) {
  if (node) return node->data;
  ASSERT(!"list position or element missing");
  thread_local void* spare;
  spare = nullptr;
  return spare;
}

void*& CPtrList::GetHead() { return NodeValue(m_head); }
void* CPtrList::GetHead() const { return const_cast<CPtrList*>(this)->NodeValue(m_head); }
void*& CPtrList::GetTail() { return NodeValue(m_tail); }
void* CPtrList::GetTail() const { return const_cast<CPtrList*>(this)->NodeValue(m_tail); }

void* CPtrList::RemoveHead() {
  if (!m_head) return NodeValue(nullptr);
  void* p = m_head->data;
  RemoveAt(ToPos(m_head));
  return p;
}

void* CPtrList::RemoveTail() {
  if (!m_tail) return NodeValue(nullptr);
  void* p = m_tail->data;
  RemoveAt(ToPos(m_tail));
  return p;
}

POSITION CPtrList::AddHead(void* p) {
  Node* node = new Node{m_head, nullptr, p};
  if (m_head)
    m_head->prev = node;
  else
    m_tail = node;
  m_head = node;
  ++m_count;
  return ToPos(node);
}

POSITION CPtrList::AddTail(void* p) {
  Node* node = new Node{nullptr, m_tail, p};
  if (m_tail)
    m_tail->next = node;
  else
    m_head = node;
  m_tail = node;
  ++m_count;
  return ToPos(node);
}

void CPtrList::AddHead(CPtrList* other) {
  if (!other) return;
  // Walk backwards so the other list's order is kept; copy first in case other == this.
  std::vector<void*> items;
  for (Node* n = other->m_head; n; n = n->next) items.push_back(n->data);
  for (auto it = items.rbegin(); it != items.rend(); ++it) AddHead(*it);
}

void CPtrList::AddTail(CPtrList* other) {
  if (!other) return;
  std::vector<void*> items;
  for (Node* n = other->m_head; n; n = n->next) items.push_back(n->data);
  for (void* p : items) AddTail(p);
}

void CPtrList::RemoveAll() {
  Node* n = m_head;
  while (n) {
    Node* next = n->next;
    delete n;
    n = next;
  }
  m_head = m_tail = nullptr;
  m_count = 0;
}

POSITION CPtrList::GetHeadPosition() const { return ToPos(m_head); }
POSITION CPtrList::GetTailPosition() const { return ToPos(m_tail); }

void*& CPtrList::GetNext(POSITION& pos) {
  Node* node = ToNode(pos);
  pos = node ? ToPos(node->next) : nullptr;
  return NodeValue(node);
}
void* CPtrList::GetNext(POSITION& pos) const { return const_cast<CPtrList*>(this)->GetNext(pos); }

void*& CPtrList::GetPrev(POSITION& pos) {
  Node* node = ToNode(pos);
  pos = node ? ToPos(node->prev) : nullptr;
  return NodeValue(node);
}
void* CPtrList::GetPrev(POSITION& pos) const { return const_cast<CPtrList*>(this)->GetPrev(pos); }

void*& CPtrList::GetAt(POSITION pos) { return NodeValue(ToNode(pos)); }
void* CPtrList::GetAt(POSITION pos) const { return const_cast<CPtrList*>(this)->NodeValue(ToNode(pos)); }

void CPtrList::SetAt(POSITION pos, void* p) { NodeValue(ToNode(pos)) = p; }

void CPtrList::Unlink(Node* node) {
  if (node->prev)
    node->prev->next = node->next;
  else
    m_head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    m_tail = node->prev;
  --m_count;
}

void CPtrList::RemoveAt(POSITION pos) {
  Node* node = ToNode(pos);
  if (!node) {
    NodeValue(nullptr);
    return;
  }
  Unlink(node);
  delete node;
}

POSITION CPtrList::InsertBefore(POSITION pos, void* p) {
  Node* at = ToNode(pos);
  if (!at || at == m_head) return AddHead(p);
  Node* node = new Node{at, at->prev, p};
  at->prev->next = node;
  at->prev = node;
  ++m_count;
  return ToPos(node);
}

POSITION CPtrList::InsertAfter(POSITION pos, void* p) {
  Node* at = ToNode(pos);
  if (!at || at == m_tail) return AddTail(p);
  Node* node = new Node{at->next, at, p};
  at->next->prev = node;
  at->next = node;
  ++m_count;
  return ToPos(node);
}

POSITION CPtrList::Find(void* p, POSITION startAfter) const {
  Node* n = startAfter ? ToNode(startAfter)->next : m_head;
  for (; n; n = n->next)
    if (n->data == p) return ToPos(n);
  return nullptr;
}

POSITION CPtrList::FindIndex(INT_PTR index) const {
  if (index < 0 || index >= m_count) return nullptr;
  Node* n = m_head;
  while (index-- > 0) n = n->next;
  return ToPos(n);
}
