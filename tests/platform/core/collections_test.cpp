#include "platform/core/collections.h"

#include <gtest/gtest.h>

#include "platform/core/cstring.h"

namespace {

class CItem : public CObject {
 public:
  explicit CItem(int v) : value(v) {}
  int value;
};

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
  EXPECT_EQ(&b, queue.GetAt(0));
  EXPECT_EQ(&c, queue.GetAt(1));
  queue.InsertAt(1, &a);
  EXPECT_EQ(&a, queue.GetAt(1));

  queue.RemoveAll();
  EXPECT_EQ(0, queue.GetSize());
  EXPECT_EQ(1, a.value);  // the objects are still the caller's
  EXPECT_EQ(2, b.value);
}

TEST(CObArray, IndexOutOfRangeGivesNullInsteadOfMemory) {
#ifdef NDEBUG
  CObArray empty;
  EXPECT_EQ(nullptr, empty.GetAt(0));
  EXPECT_EQ(nullptr, empty.GetAt(-1));
  empty.RemoveAt(0);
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
  ports.InsertAt(3, q);  // past the end: the array grows
  EXPECT_EQ(4, ports.GetSize());
  EXPECT_EQ(0, ports[2].number);  // the gap holds default values
  ports.InsertAt(0, ports[3]);    // an element of the same array as the argument
  EXPECT_EQ("/dev/ttyS0", ports[0].name);
  EXPECT_EQ(5, ports.GetSize());
  ports.RemoveAll();
  EXPECT_EQ(0, ports.GetSize());
}
