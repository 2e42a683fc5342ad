#include "platform/ui/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/window.h"

namespace zorbel::ui {

std::shared_ptr<Surface> IDisplay::MakeWindowSurface(int width, int height) {
  return Surface::Create(width, height, false, DrawingScale());
}

namespace {

constexpr double kMinScale = 1, kMaxScale = 4, kStep = 0.25;

// The number `text` holds in full, or NaN (also for nothing, or a fraction where a whole number
// is asked).
double ParseScale(const char* text, bool whole) {
  if (!text || !*text) return NAN;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (!end || *end || !std::isfinite(v) || (whole && v != std::floor(v))) return NAN;
  return v;
}

SIZE g_largestWindow{0, 0};

// Unknown sizes fit.
bool Fits(double scale, SIZE workArea, SIZE window) {
  const bool known = workArea.cx > 0 && workArea.cy > 0 && window.cx > 0 && window.cy > 0;
  return !known || (DevicePixels(static_cast<int>(window.cx), scale) <= workArea.cx &&
                    DevicePixels(static_cast<int>(window.cy), scale) <= workArea.cy);
}

}  // namespace

double FittingScale(double desktop, SIZE workArea, SIZE window) {
  for (double s = desktop; s > kMinScale; s -= kStep)
    if (Fits(s, workArea, window)) return s;
  return kMinScale;
}

double ChooseScale(const ScaleSources& sources, const ScreenRoom& room) {
  struct Source {
    const char* name;
    const char* text;
    bool whole;
    double unit;
  } const list[] = {{"ZORBEL_SCALE", sources.zorbelScale, false, 1},
                    {"GDK_SCALE", sources.gdkScale, true, 1},
                    {"Xft.dpi", sources.xftDpi.c_str(), false, 96}};
  double desktop = kMinScale;
  const Source* used = nullptr;
  for (const Source& s : list) {
    if (!s.text || !*s.text) continue;
    const double v = ParseScale(s.text, s.whole);
    if (std::isnan(v)) {
      ZorbelLog("%s \"%s\" is no usable scale; ignored\n", s.name, s.text);
      continue;
    }
    desktop = std::clamp(std::round(v / s.unit / kStep) * kStep, kMinScale, kMaxScale);
    used = &s;
    break;
  }
  char from[128] = "no desktop scale set";
  if (used) std::snprintf(from, sizeof from, "%s %s gives %g", used->name, used->text, desktop);
  const double scale = FittingScale(desktop, room.workArea, room.window);
  if (!Fits(scale, room.workArea, room.window))
    ZorbelLog(
        "windows drawn at scale %g (%s); the %ld x %ld window does not fit the work area of %ld x %ld "
        "pixels even so: it opens at most as large as the work area\n",
        scale, from, static_cast<long>(room.window.cx), static_cast<long>(room.window.cy),
        static_cast<long>(room.workArea.cx), static_cast<long>(room.workArea.cy));
  else if (scale == desktop)
    ZorbelLog("windows drawn at scale %g (%s)\n", scale, from);
  else
    ZorbelLog(
        "windows drawn at scale %g (%s; lowered so that the %ld x %ld window fits the work area of "
        "%ld x %ld pixels)\n",
        scale, from, static_cast<long>(room.window.cx), static_cast<long>(room.window.cy),
        static_cast<long>(room.workArea.cx), static_cast<long>(room.workArea.cy));
  return scale;
}

void SetLargestWindow(SIZE units) { g_largestWindow = units; }
SIZE LargestWindow() { return g_largestWindow; }

IDisplay& Display() {
  static IDisplay none;
  IDisplay* d = Backend().GetDisplay();
  return d ? *d : none;
}

}  // namespace zorbel::ui

namespace zorbel::ui {

POINT PointerNow() {
  POINT p{};
  if (!Display().PointerNow(&p)) ::GetCursorPos(&p);
  return p;
}

bool MoveByDesktop(HWND topLevel, POINT screen) { return Display().MoveByDesktop(topLevel, screen); }

}  // namespace zorbel::ui
