// The two-language text tables as the program fills them at start-up.
#include <gtest/gtest.h>

#include <utility>

#include "app/zorbel.h"
#include "model/datadefine.h"

namespace {

// Every item some window reads, as group and item.
constexpr std::pair<int, int> kItemsInUse[] = {
    {0, 0},   {0, 1},   {0, 2},   {0, 3},   {0, 4},   {0, 5},   {0, 6},   {0, 7},   {0, 8},   {0, 9},
    {0, 10},  {0, 11},  {0, 12},  {0, 13},  {0, 14},  {0, 15},  {0, 16},  {0, 17},  {0, 18},  {0, 19},
    {0, 20},  {0, 21},  {0, 22},  {1, 0},   {1, 1},   {1, 2},   {1, 3},   {2, 0},   {2, 1},   {2, 2},
    {2, 3},   {3, 0},   {3, 1},   {3, 2},   {3, 3},   {4, 0},   {4, 1},   {4, 2},   {4, 3},   {4, 4},
    {4, 5},   {4, 6},   {4, 7},   {4, 8},   {4, 9},   {4, 10},  {4, 11},  {4, 12},  {4, 13},  {4, 14},
    {4, 15},  {4, 16},  {5, 0},   {5, 5},   {5, 7},   {6, 0},   {6, 3},   {7, 0},   {7, 8},   {8, 0},
    {8, 12},  {9, 0},   {9, 22},  {10, 0},  {10, 13}, {11, 0},  {11, 1},  {11, 30}, {11, 31}, {11, 32},
    {11, 33}, {12, 0},  {12, 11}, {12, 13}, {13, 0},  {13, 1},  {13, 2},  {13, 3},  {13, 4},  {13, 5},
    {13, 6},  {13, 7},  {13, 8},  {13, 9},  {13, 10}, {13, 11}, {13, 12}, {13, 13}, {13, 14}, {13, 15},
    {13, 16}, {13, 17}, {13, 18}, {13, 19}, {13, 20}, {13, 21}, {13, 22}, {13, 23}, {13, 24}, {13, 25},
    {13, 26}, {13, 27}, {13, 28}, {13, 29}, {13, 30}, {13, 31}, {13, 32}, {13, 33}, {13, 34}, {13, 35},
    {13, 36}, {13, 37}, {13, 38}, {13, 39}, {13, 40}, {13, 41}, {13, 42}, {13, 43}, {13, 44}, {13, 45},
    {13, 46}, {13, 47}, {13, 48}, {13, 49}, {14, 0},  {14, 1},  {14, 2},  {14, 3},  {14, 4},  {14, 5},
    {14, 6},  {14, 7},
};

// Each listed pair must have non-empty text in both tables; a pair left out of kItemsInUse is
// never checked here.
TEST(UITexts, EveryItemInUseIsSetInBothLanguages) {
  // FALSE makes Chinese the shown language; the tables are globals, so each test loads them itself
  // instead of relying on test order.
  CZorbelApp::LoadTexts(FALSE);
  for (auto [group, item] : kItemsInUse) {
    // Labels any failure below with its pair, since the two expectations alone would not say which
    // item failed.
    SCOPED_TRACE(testing::Message() << "group " << group << " item " << item);
    EXPECT_FALSE(g_UITextChinese[group][item].IsEmpty());
    EXPECT_FALSE(g_UITextEnglish[group][item].IsEmpty());
  }
}

TEST(UITexts, StartUpSelectsChineseItemForItem) {
  CZorbelApp::LoadTexts(FALSE);
  // ASSERT stops at the first differing item, so one wrong selection is reported once, not for
  // every item.
  for (int g = 0; g < kUITextGroups; ++g)
    for (int i = 0; i < kUITextItems; ++i) ASSERT_EQ(g_UIText[g][i], g_UITextChinese[g][i]) << g << "." << i;
  // An item no window reads stays empty (the group's last, so a new text takes the next free one).
  EXPECT_TRUE(g_UIText[0][kUITextItems - 1].IsEmpty());
  // Groups 0 and 14 are the first and last in kItemsInUse, so both ends of the table are covered.
  EXPECT_TRUE(g_UIText[14][kUITextItems - 1].IsEmpty());
  // A literal as well, so the check cannot pass merely because both tables hold the same wrong
  // text.
  EXPECT_EQ(g_UIText[13][21], "程序已经运行!");
  // Item 0.14 holds the same text in both languages, so selecting Chinese changes nothing there.
  EXPECT_EQ(g_UIText[0][14], g_UITextEnglish[0][14]);
}

TEST(UITexts, TextsStandAsTheyAreSpacesIncluded) {
  // TRUE makes English the shown language, as the Prompt and Tip items below show.
  CZorbelApp::LoadTexts(TRUE);
  EXPECT_EQ(g_UIText[13][3], "Prompt");
  EXPECT_EQ(g_UIText[13][29], "Prompt");
  EXPECT_EQ(g_UIText[11][31], "Tip");
  // The surrounding spaces survive loading in both languages; nothing trims them.
  EXPECT_EQ(g_UIText[10][0], " User EQ Limit ");
  EXPECT_EQ(g_UITextChinese[10][0], " 用户均衡限制 ");
  EXPECT_EQ(g_UITextChinese[13][3], "提示");
  EXPECT_EQ(g_UITextChinese[13][29], "提示");
  EXPECT_EQ(g_UITextChinese[14][7], "初始化...");
  // Restores the start-up Chinese selection, since g_UIText is shared with every later test in the
  // process.
  CZorbelApp::LoadTexts(FALSE);
}

}  // namespace
