// Arrow heads as a user sees them: read from the window's picture at its scale and held against
// the shape an arrow head has.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndtree.h"

namespace arrowshape {

// What is wrong with the arrow head pointing `way` in `area` (client units of `w`), drawn in
// `arrow` on a plain `face`; empty when nothing is. An arrow head is a triangle:
// - every pixel of the area is the face's colour, the arrow's, or (along the slanted sides, drawn
//   smoothly) a blend of the two;
// - across the arrow, each line of pixels is lit in one stretch, fully lit in its middle, fading
//   at most at its ends: no hole;
// - from the tip to the base each line holds more of the arrow than the line before (a picture
//   enlarged pixel by pixel repeats its lines), and the lines stand centred on one another.
inline std::string Faults(CWnd& w, const CRect& area, zorbel::ArrowWay way, COLORREF arrow, COLORREF face) {
  CWnd* top = w.GetTopLevelParent();
  CPoint origin(0, 0), topOrigin(0, 0);
  w.ClientToScreen(&origin);
  top->ClientToScreen(&topOrigin);
  const CPoint at = origin - topOrigin;
  std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(top->m_hWnd);
  if (!s) return "no picture";
  std::lock_guard<std::recursive_mutex> lock(s->Mutex());
  s->Flush();
  const zorbel::SurfaceRect p =
      s->ToPixels(static_cast<int>(area.left + at.x), static_cast<int>(area.top + at.y),
                  static_cast<int>(area.right + at.x), static_cast<int>(area.bottom + at.y));
  // How much of a pixel the arrow covers, 0 ... 1; negative for a colour that is no blend.
  const int channel[3][2] = {{GetRValue(face), GetRValue(arrow)},
                             {GetGValue(face), GetGValue(arrow)},
                             {GetBValue(face), GetBValue(arrow)}};
  auto cover = [&](std::uint32_t px) {
    const int got[3] = {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
                        static_cast<int>(px & 0xFF)};
    double t = -1, weight = 0;
    for (int c = 0; c < 3; ++c) {
      const int range = channel[c][1] - channel[c][0];
      if (std::abs(range) > std::abs(weight)) {
        weight = range;
        t = static_cast<double>(got[c] - channel[c][0]) / range;
      }
    }
    for (int c = 0; c < 3; ++c)
      if (std::abs(channel[c][0] + t * (channel[c][1] - channel[c][0]) - got[c]) > 3) return -1.0;
    return t < -0.02 || t > 1.02 ? -1.0 : std::clamp(t, 0.0, 1.0);
  };
  const bool vertical = way == zorbel::ArrowWay::kUp || way == zorbel::ArrowWay::kDown;
  const int lines = vertical ? p.bottom - p.top : p.right - p.left;
  const int across = vertical ? p.right - p.left : p.bottom - p.top;
  auto where = [&](int line, int i) {
    return vertical ? std::to_string(p.left + i) + "," + std::to_string(p.top + line)
                    : std::to_string(p.left + line) + "," + std::to_string(p.top + i);
  };
  struct Line {
    double ink = 0, centre = 0;
  };
  std::vector<Line> lit;  // from the tip to the base
  int lastLit = -1;
  for (int n = 0; n < lines; ++n) {
    const bool fromTip = way == zorbel::ArrowWay::kUp || way == zorbel::ArrowWay::kLeft;
    const int line = fromTip ? n : lines - 1 - n;
    std::vector<double> c(static_cast<size_t>(across));
    for (int i = 0; i < across; ++i) {
      const std::uint32_t px =
          vertical ? s->Pixel(p.left + i, p.top + line) : s->Pixel(p.left + line, p.top + i);
      c[static_cast<size_t>(i)] = cover(px);
      if (c[static_cast<size_t>(i)] < 0) return "a pixel neither face nor arrow at " + where(line, i);
    }
    const auto first = std::find_if(c.begin(), c.end(), [](double v) { return v > 0.02; });
    if (first == c.end()) continue;
    const auto last = std::find_if(c.rbegin(), c.rend(), [](double v) { return v > 0.02; }).base();
    // Rising to full cover and falling from it, each at most over a pixel or two.
    const auto peak = std::max_element(first, last);
    for (auto it = first; it != last; ++it) {
      const bool rising = it < peak;
      if ((rising && *(it + 1) < *it - 0.02) || (!rising && it + 1 != last && *(it + 1) > *it + 0.02))
        return "a hole in the arrow at " + where(line, static_cast<int>(it - c.begin()));
    }
    Line l;
    for (auto it = first; it != last; ++it) {
      l.ink += *it;
      l.centre += *it * (static_cast<double>(it - c.begin()) + 0.5);
    }
    l.centre /= l.ink;
    if (!lit.empty() && n != lastLit + 1) return "a gap in the arrow at line " + std::to_string(line);
    lit.push_back(l);
    lastLit = n;
  }
  if (lit.size() < 3) return "no arrow (" + std::to_string(lit.size()) + " lines)";
  for (size_t i = 1; i < lit.size(); ++i) {
    if (lit[i].ink < lit[i - 1].ink + 0.5)
      return "line " + std::to_string(i) + " from the tip holds " + std::to_string(lit[i].ink) +
             " pixels of arrow, the line before " + std::to_string(lit[i - 1].ink);
    if (std::abs(lit[i].centre - lit[0].centre) > 0.75)
      return "line " + std::to_string(i) + " from the tip stands off the tip's centre";
  }
  return "";
}

}  // namespace arrowshape
