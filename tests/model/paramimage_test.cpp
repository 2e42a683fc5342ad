#include "model/paramimage.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/audiodata.h"
#include "model/viewtable.h"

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

// Every route channel's band and crossover words lie in the box block of the module that holds the
// channel, and no word belongs to two route channels.
TEST(ParamImage, EQLayoutsLieInTheirModulesBlocks) {
  CAudioData data;
  std::set<int> taken;
  for (const ViewRoute& r : g_ViewRoutes)
    for (int ch = 0; ch < r.channels; ++ch) {
      SCOPED_TRACE(testing::Message() << "route kind " << r.kind << " channel " << ch);
      const CAudioModule* m = r.Module(data, ch);
      const BandSetShape& set = m->GetShape().sets[r.set];
      EQImageLayout l;
      ModuleBlock b;
      ASSERT_TRUE(GetEQImageLayout(r.kind, ch, l));
      ASSERT_TRUE(GetModuleBlock(m->GetModuleNumber(), b));
      std::vector<int> words;
      for (int band = 0; band < set.BandCount(); ++band)
        for (int k = 0; k < kEQBandWords; ++k) words.push_back(l.BandWord(band, k));
      // The music channels share the box's one crossover, channel 0's.
      if (l.crossover >= 0 && (ch == 0 || !m->GetShape().laterChannelsBandsOnly))
        for (int j = 0; j < kEQCrossoverWords; ++j) words.push_back(l.CrossoverWord(j));
      for (int w : words) {
        EXPECT_GE(w, b.base) << w;
        EXPECT_LT(w, b.base + b.words) << w;
        EXPECT_TRUE(taken.insert(w).second) << "word " << w << " of two EQs";
      }
    }
  EQImageLayout l;
  EXPECT_FALSE(GetEQImageLayout(10, 0, l));
  EXPECT_FALSE(GetEQImageLayout(kRouteNone, 0, l));
  EXPECT_FALSE(GetEQImageLayout(kRouteMic, 2, l));
  EXPECT_FALSE(GetEQImageLayout(kRouteMainOut, -1, l));
}
