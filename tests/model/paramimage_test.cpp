#include "model/paramimage.h"

#include <gtest/gtest.h>

TEST(ParamImage, ModuleBlocksLieBackToBack) {
  int next = 0;
  for (int m = 0; m < kBlockModuleCount; ++m) {
    ModuleBlock b;
    ASSERT_TRUE(GetModuleBlock(m, b)) << m;
    if (m == 1) {
      // Music channel 1 occupies 95..189 on the PC; the box holds only its bands, 105..179.
      EXPECT_EQ(b.base, 105);
      EXPECT_EQ(b.words, 75);
      next = 190;
      continue;
    }
    EXPECT_EQ(b.base, next) << m;
    next = b.base + b.words;
  }
  EXPECT_EQ(next, 1611);
  ModuleBlock b;
  for (int m : {-1, 26, 29, 30, 255}) EXPECT_FALSE(GetModuleBlock(m, b)) << m;
}

TEST(ParamImage, ParameterToWordRule) {
  const struct {
    int module, param, word;
  } rows[] = {
      {4, 17, 353},    // mic B, band 0 gain
      {15, 19, 1111},  // surround channel 3, low-pass frequency
      {1, 13, 118},    // music channel 1, band 2 Q
      {0, 23, 23},     // the same band on channel 0
      {2, 17, 207},    // dynamic EQ band 1 threshold
      {2, 12, 202},    // dynamic EQ band 1 filter type
      {25, 10, 1610}, {1, 75, -1}, {3, -1, -1}, {26, 0, -1},
  };
  // Parameter p of a module is word base + p of the image, for p inside the block.
  for (const auto& r : rows) {
    ModuleBlock b;
    const bool inside = GetModuleBlock(r.module, b) && r.param >= 0 && r.param < b.words;
    EXPECT_EQ(inside ? b.base + r.param : -1, r.word) << r.module << "/" << r.param;
  }
}

TEST(ParamImage, ByteViewsOfTheTextFields) {
  auto* bytes = reinterpret_cast<BYTE*>(g_ParamImage);
  EXPECT_EQ(&g_ModeNames[3][0], bytes + 3320);
  EXPECT_EQ(&g_ModeNames[3][19], bytes + 3339);
  EXPECT_EQ(&g_HideModeNames[15][19], bytes + 2 * 1960 + 1);
  EXPECT_EQ(&g_PanelPassword[0], bytes + 2 * 1794);
  // Low byte first.
  short saved = g_ParamImage[1794];
  g_ParamImage[1794] = 0x4241;
  EXPECT_EQ(g_PanelPassword[0], 'A');
  EXPECT_EQ(g_PanelPassword[1], 'B');
  g_ParamImage[1794] = saved;
}

TEST(ParamImage, EQLayoutsPerRouteAndChannel) {
  const struct {
    int type, channel;
    EQImageLayout layout;
  } rows[] = {
      {0, 1, {95, 10, 5, 4}},    {1, 0, {190, 2, 10, -1}},   {2, 1, {336, 15, 5, 9}},
      {3, 1, {500, 14, 5, 9}},   {4, 0, {549, 11, 5, 6}},    {5, 3, {808, 21, 5, 16}},
      {6, 3, {1092, 21, 5, 16}}, {7, 1, {1234, 21, 5, 16}},  {8, 1, {1376, 21, 5, 16}},
      {9, 0, {1447, 17, 5, 12}}, {12, 0, {1522, 1, 5, -1}},  {13, 1, {1574, 1, 5, -1}},
      {14, 0, {1479, 1, 5, -1}}, {15, 0, {1479, 16, 5, -1}},
  };
  for (const auto& r : rows) {
    EQImageLayout l;
    ASSERT_TRUE(GetEQImageLayout(r.type, r.channel, l)) << r.type;
    EXPECT_EQ(l.block, r.layout.block) << r.type;
    EXPECT_EQ(l.first, r.layout.first) << r.type;
    EXPECT_EQ(l.stride, r.layout.stride) << r.type;
    EXPECT_EQ(l.crossover, r.layout.crossover) << r.type;
  }
  EQImageLayout l;
  EXPECT_FALSE(GetEQImageLayout(10, 0, l));
  EXPECT_FALSE(GetEQImageLayout(18, 0, l));
  EXPECT_FALSE(GetEQImageLayout(2, 2, l));
  EXPECT_FALSE(GetEQImageLayout(5, -1, l));
}
