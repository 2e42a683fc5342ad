// Icons and cursors drawn by the program: pictures with an alpha channel, loaded from
// resources/icons/<id>.png, and outlines, which are drawn at whatever scale they are shown (the
// program's cursors). A cursor is an icon with a hot spot. Handles of loaded resources are shared:
// loading again gives the same handle. The system cursors (IDC_*) are no icons of this table: they
// keep their resource numbers as handles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/types.h"

// Program icons by id (MAKEINTRESOURCE); null when the resource is missing or unreadable.
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);
// Draws the icon at its own size with its transparency; FALSE for a bad handle or DC.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

namespace zorbel {

// Pixels of an icon: premultiplied 0xAARRGGBB words, row-major, no padding; the hot spot is a
// pixel too.
struct IconImage {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  std::vector<std::uint32_t> pixels;
};

// A picture given by its outlines, in units (fractions allowed).
struct OutlineStep {
  enum Kind {
    kMove,   // to (a, b)
    kLine,   // to (a, b)
    kCurve,  // a cubic curve through the control points (a, b) and (c, d) to (e, f)
    kArc,    // round the centre (a, b) with radius c from angle d to angle e (degrees, clockwise)
    kClose,
  } kind;
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};
struct IconOutline {
  SIZE size{0, 0};
  POINT hotSpot{0, 0};               // the point the pointer points at
  std::vector<OutlineStep> body;     // filled in `fill`, then traced in `line`
  std::vector<OutlineStep> creases;  // traced in `line` only
  COLORREF fill = 0, line = 0;
  double lineWidth = 1;
};

// Loads a PNG below the resources folder as a shared icon with that hot spot; the same path and
// hot spot give the same handle. Null when the file is missing or unreadable.
HICON LoadIconFile(const std::string& relativePath, POINT hotSpot);
// A shared icon drawn from `outline`.
HICON MakeOutlineIcon(IconOutline outline);
// The icon's pixels for a screen of `scale` pixels to the unit: an outline is drawn at that scale
// (its smoothed edges and lines as wide as the scale makes them), a picture comes as it is. False
// for a handle that is no icon of this table (for instance a system cursor).
bool GetIconImage(HICON hIcon, IconImage* image, double scale = 1);

}  // namespace zorbel
