// Dialog templates and control ids of the output pages (main output, surround, centre,
// subwoofer) and the dynamic EQ page.
#pragma once

#include "platform/core/types.h"
#include "resources/bandcolumnids.h"

// A caption, its value label and its slider have consecutive ids.
struct SliderRowIds {
  UINT caption = 0;
  constexpr UINT Label() const { return caption + 1; }
  constexpr UINT Slider() const { return caption + 2; }
};

// The ids of one output page. A pair page has two mutes and two delays; a single page leaves the
// right-hand ones 0.
struct OutputPageIds {
  UINT dialog = 0;
  BandColumnIds bands;
  SliderRowIds source[5];  // music, microphone, echo A, echo B, reverb
  UINT polarity[5] = {};
  UINT mute[2] = {};
  UINT limiterTitle = 0;
  SliderRowIds limiter[4];  // threshold, attack, release, ratio
  SliderRowIds delay[2];
  UINT crossoverTitle = 0;
  UINT hpTypeCaption = 0, lpTypeCaption = 0;
  SliderRowIds hpFreq, lpFreq;
  UINT hpCombo = 0, lpCombo = 0;
  UINT hpNotify = 0, lpNotify = 0;  // drop-list notify ids
  UINT picture[2] = {};
  UINT hiddenStatic[2] = {};  // 0 = the template has none
};

namespace zorbel::resources {

// The main output page's ids; the other pages shift them by a fixed offset per section.
struct OutputIdShift {
  UINT dialog;
  int bands, sources, mutes, limiter, delays, crossover, pictures;
  UINT hidden[2];
};

constexpr OutputPageIds MakeOutputPageIds(const OutputIdShift& s, bool pair) {
  OutputPageIds ids;
  ids.dialog = s.dialog;
  ids.bands = BandColumnIds::FromBase(2900 + s.bands, 5, true);
  for (int i = 0; i < 5; ++i) {
    ids.source[i].caption = 2967 + s.sources + 3 * i;
    ids.polarity[i] = 3014 + s.crossover + i;
  }
  ids.mute[0] = 2982 + s.mutes;
  ids.mute[1] = pair ? 2983 + s.mutes : 0;
  ids.limiterTitle = 2984 + s.limiter;
  for (int i = 0; i < 4; ++i) ids.limiter[i].caption = 2986 + s.limiter + 3 * i;
  ids.delay[0].caption = 2998 + s.delays;
  ids.delay[1].caption = pair ? 3001 + s.delays : 0;
  ids.crossoverTitle = 3004 + s.crossover;
  ids.hpTypeCaption = 3006 + s.crossover;
  ids.lpTypeCaption = 3007 + s.crossover;
  ids.hpFreq.caption = 3008 + s.crossover;
  ids.lpFreq.caption = 3011 + s.crossover;
  ids.hpNotify = 3019 + s.crossover;
  ids.lpNotify = 3020 + s.crossover;
  ids.hpCombo = 3021 + s.crossover;
  ids.lpCombo = 3022 + s.crossover;
  ids.picture[0] = 2965 + s.pictures;
  ids.picture[1] = 2966 + s.pictures;
  ids.hiddenStatic[0] = s.hidden[0];
  ids.hiddenStatic[1] = s.hidden[1];
  return ids;
}

inline constexpr UINT IDD_MAIN_OUT = 134;
inline constexpr UINT IDD_AROUND = 135;
inline constexpr UINT IDD_CEN = 136;
inline constexpr UINT IDD_SUB = 137;
inline constexpr UINT IDD_DYNAMIC_EQ = 130;

inline constexpr OutputPageIds kMainOutIds =
    MakeOutputPageIds({IDD_MAIN_OUT, 0, 0, 0, 0, 0, 0, 0, {0, 0}}, true);
inline constexpr OutputPageIds kAroundIds =
    MakeOutputPageIds({IDD_AROUND, 300, 298, 298, 298, 298, 298, 356, {3283, 3303}}, true);
inline constexpr OutputPageIds kCenIds =
    MakeOutputPageIds({IDD_CEN, 600, 598, 598, 597, 597, 594, 652, {3582, 3599}}, false);
inline constexpr OutputPageIds kSubIds =
    MakeOutputPageIds({IDD_SUB, 900, 898, 898, 897, 897, 894, 952, {3882, 3899}}, false);

// Dynamic EQ page: three fixed band columns, each with the band's level-dependent controls.
struct DynamicEQIds {
  BandColumnIds bands;
  UINT heading = 1400;
  UINT workBelow = 1448, workAbove = 1451, workOff = 1454;
  // Rows threshold, attack, release, ratio: caption, label and slider each a role of 3 columns.
  UINT rowCaption[4] = {1457, 1466, 1475, 1484};
  UINT rowLabel[4] = {1460, 1469, 1478, 1487};
  UINT rowSlider[4] = {1463, 1472, 1481, 1490};
  UINT picture = 1493;
};

constexpr DynamicEQIds MakeDynamicEQIds() {
  DynamicEQIds ids;
  BandColumnIds& b = ids.bands;
  b.columns = 3;
  b.number = 1496;
  b.gainEdit = 1415;
  b.gainSpin = 1418;
  b.gainSlider = 1421;
  b.freqEdit = 1424;
  b.freqSpin = 1427;
  b.qEdit = 1430;
  b.qSpin = 1433;
  b.type[0] = 1436;
  b.type[1] = 1439;
  b.type[2] = 1442;
  b.type[3] = 1445;
  b.captionType = 1403;
  b.captionGain = 1406;
  b.captionFreq = 1409;
  b.captionQ = 1412;
  b.captionSets = 3;
  b.scroller = 0;
  return ids;
}
inline constexpr DynamicEQIds kDynamicEQIds = MakeDynamicEQIds();

// Registers the five templates; calling it again does no harm.
void RegisterOutputPages();

}  // namespace zorbel::resources
