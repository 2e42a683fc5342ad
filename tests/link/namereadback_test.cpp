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
