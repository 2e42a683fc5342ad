#include "model/viewtable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/accessstate.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/viewstate.h"

namespace {

// Every route channel reaches a module of its own whose band set draws the route's kind of curve,
// on that channel; its route number and box EQ number lead back to the same row and channel.
TEST(ViewTable, EveryRouteChannelReachesItsOwnModuleAndNumbersLeadBack) {
  CAudioData data;
  std::set<const CModuleCurve*> seen;
  std::map<int, const ViewRoute*> eqOwners;  // the box's EQ number -> the one route it resets
  for (const ViewRoute& r : g_ViewRoutes) {
    EXPECT_EQ(RouteOfKind(r.kind), &r);
    for (int ch = 0; ch < r.channels; ++ch) {
      SCOPED_TRACE(testing::Message() << "route kind " << r.kind << " channel " << ch);
      CAudioModule* m = r.Module(data, ch);
      ASSERT_NE(m, nullptr);
      ASSERT_LT(r.set, m->GetBandSetCount());
      EXPECT_EQ(m->GetShape().sets[r.set].kind, r.kind);
      if (r.channels > 1) {
        EXPECT_EQ(m->GetChannel(), ch);
      }
      EXPECT_TRUE(seen.insert(&m->GetBandSet(r.set)).second) << "two route channels edit one band set";

      const int number = r.base + ch;
      EXPECT_GE(number, 0);
      EXPECT_LE(number, 31);
      int back = -1;
      EXPECT_EQ(RouteOfNumber(number, &back), &r);
      EXPECT_EQ(back, ch);

      const int eq = r.EQNumber(ch);
      if (eq < 0) continue;
      EXPECT_EQ(eqOwners.emplace(eq, &r).first->second, &r) << "EQ number " << eq << " of two routes";
    }
  }
  // The box's EQ numbers run 0..17 without a gap.
  ASSERT_FALSE(eqOwners.empty());
  EXPECT_EQ(eqOwners.begin()->first, 0);
  EXPECT_EQ(eqOwners.rbegin()->first, static_cast<int>(eqOwners.size()) - 1);
  EXPECT_EQ(RouteOfNumber(25, nullptr), nullptr);
  EXPECT_EQ(RouteOfKind(kRouteNone), nullptr);
}

// The bypass word a route reads and writes is the one the module's own accessor sees.
TEST(ViewTable, BypassFollowsTheModuleAndItsLinks) {
  CAudioData data;
  g_MicLink = 0;
  const ViewRoute& mic = *RouteOfKind(kRouteMic);
  mic.SetBypass(data, 1, 1);
  EXPECT_EQ(data.GetMICData(1)->GetEQBypass(), 1);
  EXPECT_EQ(data.GetMICData(0)->GetEQBypass(), 0);
  EXPECT_TRUE(mic.IsBypassed(data, 1));
  g_MicLink = 1;
  mic.SetBypass(data, 1, 0);
  EXPECT_EQ(data.GetMICData(0)->GetEQBypass(), 0);
  mic.SetBypass(data, 0, 1);
  EXPECT_EQ(data.GetMICData(1)->GetEQBypass(), 1);
  g_MicLink = 0;

  // Music has one bypass for the pair: channel 0's word, written on both.
  const ViewRoute& music = *RouteOfKind(kRouteMusic);
  music.SetBypass(data, 1, 1);
  EXPECT_EQ(data.GetMusicData(0)->GetEQBypass(), 1);
  EXPECT_EQ(data.GetMusicData(1)->GetEQBypass(), 1);
  data.GetMusicData(1)->SetEQBypass(0);
  EXPECT_TRUE(music.IsBypassed(data, 1));

  const ViewRoute& around = *RouteOfKind(kRouteAround);
  around.SetBypass(data, 3, 1);
  EXPECT_EQ(data.GetAroundData(3)->GetEQBypass(), 1);
  EXPECT_EQ(data.GetAroundData(1)->GetEQBypass(), 0);
  EXPECT_FALSE(RouteOfKind(kRouteDynamicEQ)->IsBypassed(data, 0));
}

// Which route and channel a page edits follows the globals that choose its child and channel.
TEST(ViewTable, ShownRouteFollowsThePagesChannelGlobals) {
  struct Case {
    int page;
    int* global;
    int value;
    int access;
    CurveRouteKind kind;  // kRouteNone: no EQ
    int channel;
  };
  const Case cases[] = {
      {kPageMusic, &g_CurMusicChannel, 1, 0, kRouteMusic, 1},
      {kPageDynamicEQ, nullptr, 0, 0, g_ViewPages[kPageDynamicEQ].route, 0},
      {kPageMicB, &g_CurMicChannel, 1, 0, kRouteMic, 1},
      {kPageEffect, &g_CurEffectPage, 1, 0, kRouteEcho, 1},
      {kPageEffect, &g_CurEffectPage, 2, 0, kRouteReverb, 0},
      {kPageMainOut, &g_CurMainOutChannel, 3, 0, kRouteMainOut, 3},
      {kPageAround, &g_CurAroundChannel, 2, 0, kRouteAround, 2},
      {kPageCen, &g_CurCenChannel, 1, 0, kRouteCen, 1},
      {kPageSub, &g_CurSubChannel, 1, 0, kRouteSub, 1},
      {kPageRecordScore, nullptr, 0, 0, g_ViewPages[kPageRecordScore].route, 0},
      {kPageSoundEnhance, nullptr, 0, 0, kRouteNone, 0},
      {kPageAux, nullptr, 0, 0, kRouteNone, 0},
      {kPageHidden, &g_CurHidePage, 0, 1, kRouteNone, 0},
      {kPageHidden, &g_CurHidePage, 0, 2, kRouteHideMusic, 0},
      {kPageHidden, &g_CurHidePage, 2, 2, kRouteHideMic, 1},
      {kPageHidden, &g_CurHidePage, 3, 3, kRouteNone, 0},
      {13, nullptr, 0, 2, kRouteNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " value " << c.value);
    int saved = 0;
    if (c.global) saved = *c.global, *c.global = c.value;
    const int savedAccess = g_HiddenAccessLevel;
    g_HiddenAccessLevel = c.access;
    int ch = -1;
    const ViewRoute* r = ShownRoute(c.page, &ch);
    g_HiddenAccessLevel = savedAccess;
    if (c.global) *c.global = saved;
    if (c.kind == kRouteNone) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(ch, c.channel);
  }
}

}  // namespace
