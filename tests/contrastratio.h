// Relative-luminance contrast of two colours, as text legibility is measured: 4.5:1 is the least
// a text the user must read may have against what is behind it.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/types.h"

namespace contrast {

inline constexpr double kMinimum = 4.5;

inline double Linear(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double Luminance(COLORREF c) {
  return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}
inline double Ratio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace contrast
