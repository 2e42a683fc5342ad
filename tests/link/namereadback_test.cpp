// The trust rules of the mode-name lists: what a pass with a resend keeps, which names are read
// again and when, and what a new link starts from.
#include "link/namereadback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Names {
  BYTE bytes[kModeNameCount][kModeNameBytes] = {};
  explicit Names(const char* stem) {
    for (int i = 0; i < kModeNameCount; ++i)
      std::snprintf(reinterpret_cast<char*>(bytes[i]), kModeNameBytes, "%s %d", stem, i);
  }
};

constexpr unsigned kAll = (1u << kModeNameCount) - 1;

class NameReadBackTest : public ::testing::Test {
 protected:
  // The hidden list was read whole; these cases are about the first.
  void SetUp() override { g_HideModeNamesKnown = kAll; }

  // One pass over the first list; `resentSlot` went out twice, its answer taken 1500 ms after its
  // first write. Answers come 10 ms apart.
  void Pass(const Names& answers, int resentSlot = -1) {
    for (int slot = 0; slot < kModeNameCount; ++slot) {
      now += 10;
      const bool resent = slot == resentSlot;
      names.Take(0, slot, answers.bytes[slot], resent ? 2 : 1, resent ? now - 1500 : now - 10, now);
    }
  }
  bool Shows(const Names& n, int slot) { return std::memcmp(g_ModeNames[slot], n.bytes[slot], 20) == 0; }
  bool Blank(int slot) {
    static const BYTE zero[kModeNameBytes] = {};
    return std::memcmp(g_ModeNames[slot], zero, kModeNameBytes) == 0;
  }
  // Answers every name asked for alone from `answers`, the one of `resentSlot` after a resend, a
  // tick (16 ms) apart, until nothing is asked for during 10 s; the slots asked, in order.
  std::vector<int> Reread(const Names& answers, int resentSlot = -1) {
    std::vector<int> asked;
    int list = -1, slot = -1;
    for (unsigned long long idleSince = now; now - idleSince < 10000;) {
      now += 16;
      if (!names.NextReread(now, list, slot)) continue;
      idleSince = now;
      if (list != 0) {
        ADD_FAILURE() << "the hidden list is asked for";
        break;
      }
      const bool resent = slot == resentSlot;
      names.Take(0, slot, answers.bytes[slot], resent ? 2 : 1, resent ? now - 1500 : now - 10, now);
      asked.push_back(slot);
    }
    return asked;
  }

  Names other{"other"}, box{"box"}, shifted{"box"};
  CNameReadBack names;
  unsigned long long now = 100000;
};

TEST_F(NameReadBackTest, APassWithoutResendIsStoredWholeAndNothingIsReadAgain) {
  Pass(box);
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  EXPECT_EQ(g_ModeNamesKnown, kAll);
  int list = -1, slot = -1;
  EXPECT_FALSE(names.NextReread(now + 100000, list, slot));
  EXPECT_FALSE(names.TakeReplaced());
}

TEST_F(NameReadBackTest, AfterAResendTheNamesAfterItAreReadAgainOneByOneOnceNoLateAnswerCanCome) {
  // The answers after slot 5 are one slot late.
  for (int i = 6; i < kModeNameCount; ++i) std::memcpy(shifted.bytes[i], box.bytes[i - 1], 20);
  Pass(shifted, 5);
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  for (int i = 6; i < kModeNameCount; ++i) EXPECT_TRUE(Blank(i)) << "never shifted: " << i;
  EXPECT_EQ(g_ModeNamesKnown, 0x3Fu);

  // Nothing is asked for until a late answer to slot 5 can no longer come.
  int list = -1, slot = -1;
  EXPECT_FALSE(names.NextReread(now + 1000, list, slot));
  // Each name not read is asked for alone; one asked again after a resend still is its own.
  const std::vector<int> asked = Reread(box, 9);
  EXPECT_EQ(asked, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  EXPECT_EQ(g_ModeNamesKnown, kAll);
  EXPECT_TRUE(names.TakeReplaced());
  EXPECT_FALSE(names.TakeReplaced());
}

TEST_F(NameReadBackTest, AfterANameReadAgainWithAResendTheNextWaitsForItsLateAnswer) {
  Pass(box, 13);
  ASSERT_EQ(g_ModeNamesKnown, 0x3FFFu);
  int list = -1, slot = -1;
  now += 2000;
  ASSERT_TRUE(names.NextReread(now, list, slot));
  ASSERT_EQ(slot, 14);
  names.Take(0, 14, box.bytes[14], 2, now - 1500, now);
  EXPECT_FALSE(names.NextReread(now + 1500, list, slot));
  EXPECT_TRUE(names.NextReread(now + 3200, list, slot));
  EXPECT_EQ(slot, 15);
}

TEST_F(NameReadBackTest, ANewLinkStartsBlankAndANameGivenSinceIsNeverReplaced) {
  Pass(other);
  names.Reset();
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Blank(i)) << "not the box linked before: " << i;
  EXPECT_EQ(g_ModeNamesKnown, 0u);
  EXPECT_EQ(g_HideModeNamesKnown, 0u);
  g_HideModeNamesKnown = kAll;

  Pass(box, 1);
  // The user gives slot 4 a name before it is read again.
  std::memcpy(g_ModeNames[4], "mine", 5);
  g_ModeNamesKnown |= 1u << 4;
  const std::vector<int> asked = Reread(box);
  EXPECT_EQ(asked.size(), 13u);
  EXPECT_EQ(std::memcmp(g_ModeNames[4], "mine", 5), 0);
  for (int i : {0, 1, 2, 3, 5, 15}) EXPECT_TRUE(Shows(box, i)) << i;
}

}  // namespace
