// Test helpers: a DC on a fresh surface, and pictures of its pixels as text.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

struct Canvas {
  std::shared_ptr<zorbel::Surface> surface;
  CDC dc;
  Canvas(int w, int h, COLORREF background = RGB(255, 255, 255)) {
    surface = zorbel::Surface::Create(w, h);
    dc.AttachSurface(surface, POINT{0, 0}, CRect());
    dc.FillSolidRect(0, 0, w, h, background);
  }
};

// One character per pixel, rows separated by '|': colours in `legend`, '?' for anything else.
inline std::string Picture(CDC& dc, int w, int h, const std::map<COLORREF, char>& legend) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    if (y) out += '|';
    for (int x = 0; x < w; ++x) {
      auto it = legend.find(dc.GetPixel(x, y));
      out += it == legend.end() ? '?' : it->second;
    }
  }
  return out;
}

// Bounding box of pixels that differ from `background` (empty rectangle when none).
inline CRect InkBox(CDC& dc, int w, int h, COLORREF background) {
  CRect box(w, h, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dc.GetPixel(x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box.IsRectEmpty() ? CRect() : box;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
