// The trust rules of the mode-name lists: what a pass with a resend keeps, when a list is read
// again, and when the old names stay.
#include "link/namereadback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

struct Names {
  BYTE bytes[kModeNameCount][kModeNameBytes] = {};
  explicit Names(const char* stem) {
    for (int i = 0; i < kModeNameCount; ++i)
      std::snprintf(reinterpret_cast<char*>(bytes[i]), kModeNameBytes, "%s %d", stem, i);
  }
};

class NameReadBackTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memcpy(g_ModeNames, old.bytes, sizeof old.bytes); }

  // One pass over the first list; `resentSlot` went out twice, its answer taken 1500 ms after its
  // first write. Answers come 10 ms apart from `startMs`.
  void Pass(const Names& answers, int resentSlot = -1) {
    for (int slot = 0; slot < kModeNameCount; ++slot) {
      now += 10;
      const bool resent = slot == resentSlot;
      names.Take(0, slot, answers.bytes[slot], resent ? 2 : 1, resent ? now - 1500 : now - 10, now);
    }
  }
  bool Shows(const Names& n, int slot) { return std::memcmp(g_ModeNames[slot], n.bytes[slot], 20) == 0; }
  // Runs a re-read: every name asked for is answered from `answers`, with a resend at `resentSlot`.
  int Reread(const Names& answers, int resentSlot = -1) {
    int asked = 0, list = -1, slot = -1;
    for (int guard = 0; guard < 100000 && asked < kModeNameCount; ++guard) {
      now += 16;
      if (!names.NextReread(now, list, slot)) continue;
      EXPECT_EQ(list, 0);
      EXPECT_EQ(slot, asked);
      const bool resent = slot == resentSlot;
      names.Take(0, slot, answers.bytes[slot], resent ? 2 : 1, resent ? now - 1500 : now - 10, now);
      ++asked;
    }
    return asked;
  }

  Names old{"old"}, box{"box"}, shifted{"box"};
  CNameReadBack names;
  unsigned long long now = 100000;
};

TEST_F(NameReadBackTest, APassWithoutResendIsStoredWholeAndNothingIsReadAgain) {
  Pass(box);
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  int list = -1, slot = -1;
  EXPECT_FALSE(names.NextReread(now + 100000, list, slot));
  EXPECT_FALSE(names.TakeReplaced());
}

TEST_F(NameReadBackTest, AfterAResendTheNamesAfterItStayUntilTwoReadsAgree) {
  // The answers after slot 5 are one slot late.
  for (int i = 6; i < kModeNameCount; ++i) std::memcpy(shifted.bytes[i], box.bytes[i - 1], 20);
  Pass(shifted, 5);
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  for (int i = 6; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(old, i)) << i;

  // Nothing is asked for until a late answer to slot 5 can no longer come.
  int list = -1, slot = -1;
  EXPECT_FALSE(names.NextReread(now + 1000, list, slot));
  // The first re-read has a resend too and differs from the pass before: read once more.
  EXPECT_EQ(Reread(box, 9), kModeNameCount);
  for (int i = 10; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(old, i)) << i;
  EXPECT_FALSE(names.TakeReplaced());
  EXPECT_EQ(Reread(box, 12), kModeNameCount);
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  EXPECT_TRUE(names.TakeReplaced());
  EXPECT_FALSE(names.TakeReplaced());
}

TEST_F(NameReadBackTest, WhenNoTwoReadsAgreeTheOldNamesStay) {
  Names other{"other"}, third{"third"};
  Pass(box, 2);
  EXPECT_EQ(Reread(other, 2), kModeNameCount);
  EXPECT_EQ(Reread(third, 2), kModeNameCount);
  // Two re-reads at most; then the names after each resend are the ones the image had.
  EXPECT_EQ(Reread(box), 0);
  for (int i = 3; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(old, i)) << i;
  EXPECT_FALSE(names.TakeReplaced());
}

TEST_F(NameReadBackTest, AReadAgainWithoutResendIsTakenAndAResetForgetsTheMark) {
  Pass(box, 0);
  names.Reset();
  int list = -1, slot = -1;
  EXPECT_FALSE(names.NextReread(now + 100000, list, slot));
  Pass(box, 0);
  EXPECT_EQ(Reread(box), kModeNameCount);
  EXPECT_TRUE(names.TakeReplaced());
}

}  // namespace
