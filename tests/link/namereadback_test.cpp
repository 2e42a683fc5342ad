// The mode-name lists: what a pass stores and what a new link starts from.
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

constexpr unsigned kAll = (1u << kModeNameCount) - 1;

class NameReadBackTest : public ::testing::Test {
 protected:
  void Pass(const Names& answers) {
    for (int slot = 0; slot < kModeNameCount; ++slot) names.Take(0, slot, answers.bytes[slot], 1);
  }
  bool Shows(const Names& n, int slot) { return std::memcmp(g_ModeNames[slot], n.bytes[slot], 20) == 0; }
  bool Blank(int slot) {
    static const BYTE zero[kModeNameBytes] = {};
    return std::memcmp(g_ModeNames[slot], zero, kModeNameBytes) == 0;
  }

  Names other{"other"}, box{"box"};
  CNameReadBack names;
};

TEST_F(NameReadBackTest, APassIsStoredWholeAndSlotsOutsideTheListAreIgnored) {
  names.Take(0, -1, other.bytes[0], 1);
  names.Take(0, kModeNameCount, other.bytes[0], 1);
  names.Take(2, 0, other.bytes[0], 1);
  EXPECT_EQ(g_ModeNamesKnown, 0u);
  Pass(box);
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Shows(box, i)) << i;
  EXPECT_EQ(g_ModeNamesKnown, kAll);
  EXPECT_EQ(g_HideModeNamesKnown, 0u);
}

TEST_F(NameReadBackTest, ANewLinkStartsBlankAndANameGivenSinceIsNeverReplaced) {
  Pass(other);
  names.Reset();
  for (int i = 0; i < kModeNameCount; ++i) EXPECT_TRUE(Blank(i)) << "not the box linked before: " << i;
  EXPECT_EQ(g_ModeNamesKnown, 0u);
  EXPECT_EQ(g_HideModeNamesKnown, 0u);

  // The user gives slot 4 a name before it is read.
  std::memcpy(g_ModeNames[4], "mine", 5);
  g_ModeNamesKnown |= 1u << 4;
  Pass(box);
  EXPECT_EQ(std::memcmp(g_ModeNames[4], "mine", 5), 0);
  for (int i : {0, 1, 2, 3, 5, 15}) EXPECT_TRUE(Shows(box, i)) << i;
  EXPECT_EQ(g_ModeNamesKnown, kAll);
}

}  // namespace

namespace {

class OwedNamesTest : public NameReadBackTest {
 protected:
  const BYTE* a = box.bytes[0];
  const BYTE* b = box.bytes[1];
};

TEST_F(OwedNamesTest, AResentReadIsOwedAnAnswerPerExtraWriteCarryingItsNameInItsList) {
  EXPECT_FALSE(names.Take(0, 3, a, 3));
  EXPECT_FALSE(names.TakeOwed(1, a, TRUE)) << "the other list";
  EXPECT_FALSE(names.TakeOwed(0, b, TRUE)) << "another name";
  EXPECT_TRUE(names.TakeOwed(0, a, FALSE));
  EXPECT_TRUE(names.TakeOwed(0, a, FALSE));
  EXPECT_FALSE(names.TakeOwed(0, a, FALSE)) << "two writes more, two answers owed";
  // A read that went out once is owed nothing.
  EXPECT_FALSE(names.Take(0, 4, a, 1));
  EXPECT_FALSE(names.TakeOwed(0, a, FALSE));
}

TEST_F(OwedNamesTest, NothingIsOwedOnceALaterRequestIsAnsweredOrTheLinkIsNew) {
  names.Take(0, 3, a, 2);
  names.Take(0, 4, b, 1);  // the box answers in order: slot 3's second answer came or is lost
  EXPECT_FALSE(names.TakeOwed(0, a, FALSE));
  names.Take(0, 5, a, 2);
  names.ForgetOwed();  // an answer to another request
  EXPECT_FALSE(names.TakeOwed(0, a, FALSE));
  names.Take(1, 5, a, 2);
  names.Reset();
  EXPECT_FALSE(names.TakeOwed(1, a, FALSE));
}

// An answer counted as owed while the next read of the list was out may have been that read's own:
// the read's answer, if it carries the same name, says so.
TEST_F(OwedNamesTest, AnAnswerCountedAsOwedWhileTheNextReadWasOutPutsThatReadsCountInDoubt) {
  names.Take(0, 3, a, 2);
  EXPECT_TRUE(names.TakeOwed(0, a, TRUE));
  EXPECT_TRUE(names.Take(0, 4, a, 2));
  EXPECT_TRUE(names.TakeOwed(0, a, TRUE));
  EXPECT_FALSE(names.Take(0, 5, b, 1)) << "not its own: its answer carries another name";
  names.Take(0, 6, b, 2);
  EXPECT_TRUE(names.TakeOwed(0, b, FALSE));
  EXPECT_FALSE(names.Take(0, 7, b, 1)) << "counted before the read went out";
}

}  // namespace
