/*
 * Shows a stored value in a spin-driven edit field, clamping it into the spin's range and marking
 * the text color when clamping changed it.
 */
#include "pages/valuefield.h"

#include <algorithm>

#include "controls/numedit.h"
#include "controls/numspin.h"
#include "pages/pagecolors.h"

namespace zorbel::pages {

namespace {
constexpr COLORREF kOutOfRangeText = kSelectedText;
}  // namespace

void ShowStoredValue(CNumSpin& spin, CNumEdit& edit, int value) {
  int lower = 0, upper = 0;
  spin.GetRange32(lower, upper);
  // Example: with range 0..34, a value of 40 shows 34 in the out-of-range color, while 10 shows
  // unmarked.
  const int shown = std::clamp(value, lower, upper);
  edit.SetTextColor(shown == value ? kValueText : kOutOfRangeText);
  spin.SetPos(shown);
}

}  // namespace zorbel::pages
