#include "platform/ui/display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"

namespace zorbel::ui {

std::shared_ptr<Surface> IDisplay::MakeWindowSurface(int width, int height) {
  return Surface::Create(width, height, false, DrawingScale());
}

namespace {

constexpr double kMinScale = 1, kMaxScale = 4;

// The number `text` holds in full, or NaN (also for nothing, a fraction where a whole number is
// asked, or a value that is no size at all).
double ParseScale(const char* text, bool whole) {
  if (!text || !*text) return NAN;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (!end || *end || !std::isfinite(v) || v <= 0 || (whole && v != std::floor(v))) return NAN;
  return v;
}

}  // namespace

double ChooseScale(const ScaleSources& sources) {
  struct Source {
    const char* name;
    const char* text;
    bool whole;
    double unit;
  } const list[] = {{"ZORBEL_SCALE", sources.zorbelScale, false, 1},
                    {"GDK_SCALE", sources.gdkScale, true, 1},
                    {"Xft.dpi", sources.xftDpi.c_str(), false, 96}};
  for (const Source& s : list) {
    if (!s.text || !*s.text) continue;
    const double v = ParseScale(s.text, s.whole);
    if (std::isnan(v)) {
      ZorbelLog("%s \"%s\" is no usable scale; ignored\n", s.name, s.text);
      continue;
    }
    return std::clamp(std::round(v / s.unit * 4) / 4, kMinScale, kMaxScale);
  }
  return 1;
}

IDisplay& Display() {
  static IDisplay none;
  IDisplay* d = Backend().GetDisplay();
  return d ? *d : none;
}

}  // namespace zorbel::ui
