#include "platform/core/collections.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/cstring.h"

namespace {

class CItem : public CObject {
 public:
  explicit CItem(int v) : value(v) {}
  int value;
};

std::vector<INT_PTR> Walk(const CPtrList& list) {
  std::vector<INT_PTR> out;
  for (POSITION pos = list.GetHeadPosition(); pos;)
    out.push_back(reinterpret_cast<INT_PTR>(list.GetNext(pos)));
  return out;
}

void* P(INT_PTR v) { return reinterpret_cast<void*>(v); }

}  // namespace

TEST(CObArray, KeepsOrderAndNeverDeletesItsObjects) {
  CItem a(1), b(2), c(3);
  CObArray queue;
  EXPECT_EQ(0, queue.Add(&a));
  EXPECT_EQ(1, queue.Add(&b));
  EXPECT_EQ(2, queue.Add(&c));
  EXPECT_EQ(3, queue.GetSize());

  queue.RemoveAt(0);  // oldest first, as a send queue takes them
  ASSERT_EQ(2, queue.GetSize());
  EXPECT_EQ(&b, queue[0]);
  EXPECT_EQ(&c, queue.GetAt(1));
  queue.InsertAt(1, &a);
  EXPECT_EQ(&a, queue[1]);
  queue.SetAt(0, &c);
  EXPECT_EQ(&c, queue.GetAt(0));

  queue.RemoveAll();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(1, a.value);  // the objects are still the caller's
  EXPECT_EQ(2, b.value);
}

TEST(CObArray, IndexOutOfRangeGivesNullInsteadOfMemory) {
#ifdef NDEBUG
  CObArray empty;
  EXPECT_EQ(nullptr, empty.GetAt(0));
  EXPECT_EQ(nullptr, empty.GetAt(-1));
  empty.RemoveAt(0);
  empty.SetAt(3, nullptr);
  EXPECT_EQ(0, empty.GetSize());
#else
  GTEST_SKIP() << "asserts in debug builds";
#endif
}

TEST(CArray, CopiesElementsByValue) {
  struct Port {
    int number;
    CString name;
  };
  CArray<Port, Port&> ports;
  Port p{3, "/dev/ttyUSB0"};
  ports.Add(p);
  p.name = "changed";
  ports.Add(p);
  EXPECT_EQ("/dev/ttyUSB0", ports[0].name);
  Port q{7, "/dev/ttyS0"};
  ports.SetAt(1, q);
  EXPECT_EQ(7, ports.GetAt(1).number);
  ports.SetAtGrow(3, q);
  EXPECT_EQ(4, ports.GetSize());
  EXPECT_EQ(0, ports[2].number);  // the gap holds default values
  ports.InsertAt(0, ports[3]);    // an element of the same array as the argument
  EXPECT_EQ("/dev/ttyS0", ports[0].name);
  CArray<Port, Port&> copy;
  copy.Copy(ports);
  ports.RemoveAll();
  EXPECT_EQ(5, copy.GetSize());
  EXPECT_EQ(0, ports.GetSize());
}

TEST(CPtrList, IteratesAddsAndRemovesAtBothEnds) {
  CPtrList list(10);
  EXPECT_TRUE(list.IsEmpty());
  list.AddTail(P(2));
  list.AddTail(P(3));
  list.AddHead(P(1));
  EXPECT_EQ((std::vector<INT_PTR>{1, 2, 3}), Walk(list));
  EXPECT_EQ(3, list.GetCount());
  EXPECT_EQ(P(1), list.GetHead());
  EXPECT_EQ(P(3), list.GetTail());

  EXPECT_EQ(P(1), list.RemoveHead());
  EXPECT_EQ(P(3), list.RemoveTail());
  EXPECT_EQ((std::vector<INT_PTR>{2}), Walk(list));

  list.RemoveAll();
  EXPECT_EQ(0, list.GetCount());
  EXPECT_EQ(nullptr, list.GetHeadPosition());
  list.AddTail(P(9));  // usable after clearing
  EXPECT_EQ(P(9), list.GetHead());
}

TEST(CPtrList, PositionsFindInsertAndRemoveInTheMiddle) {
  CPtrList list;
  for (INT_PTR v = 0; v < 5; ++v) list.AddTail(P(v));

  POSITION two = list.FindIndex(2);
  ASSERT_NE(nullptr, two);
  EXPECT_EQ(P(2), list.GetAt(two));
  EXPECT_EQ(nullptr, list.FindIndex(5));
  EXPECT_EQ(nullptr, list.FindIndex(-1));

  list.InsertBefore(two, P(20));
  list.InsertAfter(two, P(21));
  EXPECT_EQ((std::vector<INT_PTR>{0, 1, 20, 2, 21, 3, 4}), Walk(list));
  list.RemoveAt(two);
  EXPECT_EQ((std::vector<INT_PTR>{0, 1, 20, 21, 3, 4}), Walk(list));
  EXPECT_EQ(list.FindIndex(3), list.Find(P(21)));
  EXPECT_EQ(nullptr, list.Find(P(2)));

  // Walking backwards from the tail.
  std::vector<INT_PTR> back;
  for (POSITION pos = list.GetTailPosition(); pos;)
    back.push_back(reinterpret_cast<INT_PTR>(list.GetPrev(pos)));
  EXPECT_EQ((std::vector<INT_PTR>{4, 3, 21, 20, 1, 0}), back);

  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ((std::vector<INT_PTR>{1, 20, 21, 3}), Walk(list));
  EXPECT_EQ(P(1), list.GetHead());
  EXPECT_EQ(P(3), list.GetTail());
}

TEST(CPtrList, EmptyListHeadIsNull) {
#ifdef NDEBUG
  CPtrList list;
  EXPECT_EQ(nullptr, list.GetHead());
  EXPECT_EQ(nullptr, list.RemoveHead());
  EXPECT_EQ(nullptr, list.RemoveTail());
  EXPECT_EQ(0, list.GetCount());
#else
  GTEST_SKIP() << "asserts in debug builds";
#endif
}
