// The output page templates hold every control the pages bind, once, at the ids the box's editor
// has always used.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/ui/dlgtemplate.h"
#include "resources/outputpages.h"

namespace {

using namespace zorbel::resources;

// Counts how often each control id occurs in the template registered for `dialog`. An unregistered
// dialog gives an empty map, so every expected id then counts zero and fails.
std::map<UINT, int> IdCounts(UINT dialog) {
  const zorbel::DialogTemplate* t = zorbel::FindDialogTemplate(dialog);
  std::map<UINT, int> counts;
  if (t)
    for (const auto& item : t->items) ++counts[item.id];
  return counts;
}

// Expands the offset rules into every band id. Caption set s adds s to each of the four caption
// bases, and column c adds c to each per-column base and each type base. For example, with
// captionSets 2 the gain captions are captionGain and captionGain + 1. A scroller of 0 is left
// out.
std::vector<UINT> BandIds(const BandColumnIds& b) {
  std::vector<UINT> ids;
  for (int s = 0; s < b.captionSets; ++s)
    for (UINT first : {b.captionType, b.captionGain, b.captionFreq, b.captionQ}) ids.push_back(first + s);
  for (int c = 0; c < b.columns; ++c) {
    for (UINT first :
         {b.number, b.gainEdit, b.gainSpin, b.gainSlider, b.freqEdit, b.freqSpin, b.qEdit, b.qSpin})
      ids.push_back(first + c);
    for (UINT first : b.type) ids.push_back(first + c);
  }
  if (b.scroller) ids.push_back(b.scroller);
  return ids;
}

// Band ids come first, then each slider row's caption, label and slider, then the single controls.
// A row whose caption is 0 and any single id of 0 are skipped, as on the centre and subwoofer
// pages, whose second mute is 0.
std::vector<UINT> OutputIds(const OutputPageIds& p) {
  std::vector<UINT> ids = BandIds(p.bands);
  auto row = [&](const SliderRowIds& r) {
    if (!r.caption) return;
    ids.insert(ids.end(), {r.caption, r.Label(), r.Slider()});
  };
  // Every page has five source rows, each paired with a polarity id. Polarity ids are pushed even
  // when zero.
  for (int i = 0; i < 5; ++i) {
    row(p.source[i]);
    ids.push_back(p.polarity[i]);
  }
  for (const auto& r : p.limiter) row(r);
  for (const auto& r : p.delay) row(r);
  row(p.hpFreq);
  row(p.lpFreq);
  for (UINT id : {p.mute[0], p.mute[1], p.limiterTitle, p.crossoverTitle, p.hpTypeCaption, p.lpTypeCaption,
                  p.hpCombo, p.lpCombo, p.picture[0], p.picture[1], p.hiddenStatic[0], p.hiddenStatic[1]})
    if (id) ids.push_back(id);
  return ids;
}

TEST(OutputTemplates, EveryBoundControlIsInItsTemplateOnceAndNoIdRepeats) {
  RegisterOutputPages();
  for (const OutputPageIds* page : {&kMainOutIds, &kAroundIds, &kCenIds, &kSubIds}) {
    const std::map<UINT, int> counts = IdCounts(page->dialog);
    const std::vector<UINT> ids = OutputIds(*page);
    // An id missing from the template counts 0, so both an absent control and a repeated one fail
    // here.
    for (UINT id : ids) EXPECT_EQ(counts.count(id) ? counts.at(id) : 0, 1) << page->dialog << " id " << id;
    // Every listed id is present once, so equal sizes also mean the template holds nothing
    // unbound. A listed id repeated in `ids` makes this size check fail.
    EXPECT_EQ(counts.size(), ids.size()) << page->dialog;
  }
  // The dynamic EQ template is checked only for its band ids, with no size check, so other
  // controls may sit beside them.
  const std::map<UINT, int> counts = IdCounts(IDD_DYNAMIC_EQ);
  for (UINT id : BandIds(kDynamicEQIds.bands)) EXPECT_EQ(counts.count(id) ? counts.at(id) : 0, 1) << id;
}

// Spot checks of the offset rules against the ids each page is known by.
TEST(OutputTemplates, PagesKeepTheirKnownIds) {
  struct Case {
    const OutputPageIds& ids;
    UINT gainSlider0, scroller, musicSlider, polarity0, mute0, mute1, limiterTitle, delay0, hpCombo, hpNotify,
        picture0;
  };
  // A mute1 of 0 marks a page with no second mute control.
  const Case cases[] = {
      {kMainOutIds, 2919, 2964, 2969, 3014, 2982, 2983, 2984, 2998, 3021, 3019, 2965},
      {kAroundIds, 3219, 3264, 3267, 3312, 3280, 3281, 3282, 3296, 3319, 3317, 3321},
      {kCenIds, 3519, 3564, 3567, 3608, 3580, 0, 3581, 3595, 3615, 3613, 3617},
      {kSubIds, 3819, 3864, 3867, 3908, 3880, 0, 3881, 3895, 3915, 3913, 3917},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ids.bands.gainSlider, c.gainSlider0);
    EXPECT_EQ(c.ids.bands.scroller, c.scroller);
    EXPECT_EQ(c.ids.source[0].Slider(), c.musicSlider);
    EXPECT_EQ(c.ids.polarity[0], c.polarity0);
    EXPECT_EQ(c.ids.mute[0], c.mute0);
    EXPECT_EQ(c.ids.mute[1], c.mute1);
    EXPECT_EQ(c.ids.limiterTitle, c.limiterTitle);
    EXPECT_EQ(c.ids.delay[0].caption, c.delay0);
    EXPECT_EQ(c.ids.hpCombo, c.hpCombo);
    EXPECT_EQ(c.ids.hpNotify, c.hpNotify);
    EXPECT_EQ(c.ids.picture[0], c.picture0);
  }
  EXPECT_EQ(kCenIds.limiter[3].Slider(), 3594u);
  EXPECT_EQ(kSubIds.lpFreq.Slider(), 3907u);
  // The type control of the third column (c = 2), by BandIds' rule of type base plus column.
  EXPECT_EQ(kDynamicEQIds.bands.type[3] + 2, 1447u);
}

}  // namespace
