// Control ids of an EQ band-column block. Every role (gain edit, Q spin, "LS" button, ...) has a
// first id and column c adds c, so one table serves the templates and the pages alike.
#pragma once

#include "platform/core/types.h"

struct BandColumnIds {
  int columns = 5;
  UINT number = 0;
  UINT gainEdit = 0, gainSpin = 0, gainSlider = 0;
  UINT freqEdit = 0, freqSpin = 0;
  UINT qEdit = 0, qSpin = 0;
  UINT type[4] = {};  // "BY", "P", "LS", "HS"
  // Row captions; a block with one caption set per column gives captionSets = columns and set s
  // adds s to each.
  UINT captionType = 0, captionGain = 0, captionFreq = 0, captionQ = 0;
  int captionSets = 1;
  UINT scroller = 0;        // band window slider, 0 = none
  bool qSpinShown = false;  // the Q spins stay visible (their page does not hide them)

  // The usual block from its first id B: captions type, gain, frequency, Q at B..B+3, then the
  // roles of M columns each in the order number, gain edit, gain spin, gain slider, frequency
  // edit, frequency spin, Q edit, Q spin, BY, P, LS, HS, and the band window slider last.
  constexpr BandColumnIds WithQSpinShown() const {
    BandColumnIds ids = *this;
    ids.qSpinShown = true;
    return ids;
  }

  static constexpr BandColumnIds FromBase(UINT base, int columns, bool scroller) {
    BandColumnIds ids;
    ids.columns = columns;
    ids.captionType = base;
    ids.captionGain = base + 1;
    ids.captionFreq = base + 2;
    ids.captionQ = base + 3;
    const UINT m = static_cast<UINT>(columns);
    const UINT first = base + 4;
    ids.number = first;
    ids.gainEdit = first + m;
    ids.gainSpin = first + 2 * m;
    ids.gainSlider = first + 3 * m;
    ids.freqEdit = first + 4 * m;
    ids.freqSpin = first + 5 * m;
    ids.qEdit = first + 6 * m;
    ids.qSpin = first + 7 * m;
    for (UINT t = 0; t < 4; ++t) ids.type[t] = first + (8 + t) * m;
    ids.scroller = scroller ? first + 12 * m : 0;
    return ids;
  }

  // Column of `id` within a role starting at `first`, or -1.
  constexpr int ColumnOf(UINT first, UINT id) const {
    return first != 0 && id >= first && id < first + static_cast<UINT>(columns) ? static_cast<int>(id - first)
                                                                                : -1;
  }
};
