/*
 * Chooses the scale windows are drawn at and works out where on the monitors windows belong.
 * ChooseScale takes the first desktop scale that parses, snaps and clamps it, then FittingScale
 * lowers it until the given window fits the work area. The monitor helpers are pure functions over
 * a list of MonitorArea. WindowWorkArea, OpeningWorkArea, DesktopWorkArea and MonitorsChanged get
 * that list from Display().Monitors(), which uses a do-nothing display with the fixed screen when
 * the back end has none.
 */
#include "platform/ui/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/window.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndtree.h"

namespace zorbel::ui {

std::shared_ptr<Surface> IDisplay::MakeWindowSurface(int width, int height) {
  return Surface::Create(width, height, false, DrawingScale());
}

namespace {

constexpr double kMinScale = 1, kMaxScale = 4, kStep = 0.25;
constexpr int kTwentieths = 20;

// The number `text` holds in full, or NaN (also for nothing, or a fraction where a whole number
// is asked).
double ParseScale(const char* text, bool whole) {
  // strtod skips leading white space, and trailing spaces and tabs are stepped over. Anything else
  // after the number, an infinity, or a fraction where a whole number is asked gives NaN: "2 "
  // gives 2, while "2x" gives NaN, and so does "1.5" for GDK_SCALE.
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

// Tries the desktop's scale and each quarter below it while above 1 (for 2: 2, 1.75, 1.5, 1.25),
// then 1, then twentieths from 0.95 down to 0.7 (lround(0.7 * 20) = 14). The first that fits wins.
// When even 0.7 does not fit, 1 comes back and the window stays larger than the work area.
double FittingScale(double desktop, SIZE workArea, SIZE window) {
  for (double s = desktop; s > kMinScale; s -= kStep)
    if (Fits(s, workArea, window)) return s;
  if (Fits(kMinScale, workArea, window)) return kMinScale;
  // Below 1 in finer steps, so that little of a small screen is lost: a twentieth keeps every
  // twentieth unit edge on a pixel edge (see WholePixelUnit).
  for (int twentieths = kTwentieths - 1; twentieths >= std::lround(kLeastLegibleScale * kTwentieths);
       --twentieths) {
    const double s = static_cast<double>(twentieths) / kTwentieths;
    if (Fits(s, workArea, window)) return s;
  }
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
  // The first source with text that parses ends the search; later sources are not read, and one
  // that fails to parse is only logged.
  for (const Source& s : list) {
    if (!s.text || !*s.text) continue;
    const double v = ParseScale(s.text, s.whole);
    if (std::isnan(v)) {
      ZorbelLog("%s \"%s\" is no usable scale; ignored\n", s.name, s.text);
      continue;
    }
    // For example, Xft.dpi 144 gives 144 / 96 = 1.5 and ZORBEL_SCALE 1.1 gives round(4.4) * 0.25 =
    // 1, while 0.5 stays 0.5 and is clamped up to 1.
    desktop = std::clamp(std::round(v / s.unit / kStep) * kStep, kMinScale, kMaxScale);
    used = &s;
    break;
  }
  char from[128] = "no desktop scale set";
  if (used) std::snprintf(from, sizeof from, "%s %s gives %g", used->name, used->text, desktop);
  const double scale = FittingScale(desktop, room.workArea, room.window);
  // Fits is tested again because FittingScale returns 1 both when 1 fits and when no scale does;
  // only the second case leaves the window too large.
  if (!Fits(scale, room.workArea, room.window))
    ZorbelLog(
        "windows drawn at scale %g (%s); the %ld x %ld window does not fit the work area of %ld x %ld "
        "pixels even at scale %g, the least at which its text stays legible: it opens at most as large "
        "as the work area\n",
        scale, from, static_cast<long>(room.window.cx), static_cast<long>(room.window.cy),
        static_cast<long>(room.workArea.cx), static_cast<long>(room.workArea.cy), kLeastLegibleScale);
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

std::vector<MonitorArea> IDisplay::Monitors() { return {MonitorArea{kFixedScreen, kFixedScreen, true}}; }

namespace {

// Right and bottom edges are exclusive, so a point on the border of two side-by-side monitors
// belongs to the right or lower one.
bool Holds(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Computed in long long. For example, {0,0,100,100} and {50,50,200,200} share 50 * 50 = 2500, and
// rectangles that only touch share 0.
long long SharedArea(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The squared distance between two rectangles (0 where they touch or overlap).
long long Distance(const RECT& a, const RECT& b) {
  const long long dx = std::max<long long>({0, b.left - a.right, a.left - b.right});
  const long long dy = std::max<long long>({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

int MonitorHolding(const std::vector<MonitorArea>& monitors, POINT point) {
  for (size_t i = 0; i < monitors.size(); ++i)
    if (Holds(monitors[i].monitor, point)) return static_cast<int>(i);
  return -1;
}

int PrimaryMonitor(const std::vector<MonitorArea>& monitors) {
  for (size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].primary) return static_cast<int>(i);
  return monitors.empty() ? -1 : 0;
}

int OpeningMonitor(const std::vector<MonitorArea>& monitors, POINT pointer) {
  const int holding = MonitorHolding(monitors, pointer);
  return holding >= 0 ? holding : PrimaryMonitor(monitors);
}

// A strictly larger overlap is needed to win, so of equal overlaps the earlier monitor is kept.
// With no overlap at all, the second pass takes the smallest squared distance, again keeping the
// earlier monitor on ties.
int NearestMonitor(const std::vector<MonitorArea>& monitors, const RECT& rect) {
  int best = -1;
  long long mostShared = 0, least = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long long shared = SharedArea(monitors[i].monitor, rect);
    if (shared > mostShared) best = static_cast<int>(i), mostShared = shared;
  }
  if (best >= 0) return best;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long long d = Distance(monitors[i].monitor, rect);
    if (best < 0 || d < least) best = static_cast<int>(i), least = d;
  }
  return best;
}

RECT MonitorWorkArea(const RECT& monitor, const RECT& workArea) {
  const RECT both{std::max(monitor.left, workArea.left), std::max(monitor.top, workArea.top),
                  std::min(monitor.right, workArea.right), std::min(monitor.bottom, workArea.bottom)};
  // A monitor {1920,0,3840,1080} under a work area {0,0,3840,1050} that spans both screens gives
  // {1920,0,3840,1050}.
  return both.right > both.left && both.bottom > both.top ? both : monitor;
}

RECT KeptInside(const RECT& rect, const RECT& area) {
  const auto shift = [](LONG start, LONG end, LONG areaStart, LONG areaEnd) {
    // The start is first capped at areaEnd minus the width, then raised to areaStart; the max
    // comes last so that an oversized rectangle lines up with the area's start. In 0..1920, a
    // rectangle 400 wide at 1800 moves by -280 to 1520, and one 2000 wide at 1800 moves to 0.
    return std::max(areaStart, std::min(start, areaEnd - (end - start))) - start;
  };
  const LONG dx = shift(rect.left, rect.right, area.left, area.right);
  const LONG dy = shift(rect.top, rect.bottom, area.top, area.bottom);
  return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

namespace {

// A monitor's work area by its place in the list; the fixed screen's for none.
RECT WorkAreaOf(const std::vector<MonitorArea>& monitors, int index) {
  return index >= 0 && static_cast<size_t>(index) < monitors.size()
             ? monitors[static_cast<size_t>(index)].work
             : kFixedScreen;
}

}  // namespace

RECT WindowWorkArea(HWND window) {
  const std::vector<MonitorArea> monitors = Display().Monitors();
  RECT r{};
  ::GetWindowRect(window, &r);
  return WorkAreaOf(monitors, NearestMonitor(monitors, r));
}

RECT OpeningWorkArea() {
  const std::vector<MonitorArea> monitors = Display().Monitors();
  return WorkAreaOf(monitors, OpeningMonitor(monitors, PointerNow()));
}

RECT DesktopWorkArea() {
  const std::vector<MonitorArea> monitors = Display().Monitors();
  // The union starts from the first monitor's work area rather than an empty rectangle, so the
  // origin is not pulled in; an empty list gives kFixedScreen.
  RECT all = WorkAreaOf(monitors, 0);
  for (const MonitorArea& m : monitors)
    all = RECT{std::min(all.left, m.work.left), std::min(all.top, m.work.top),
               std::max(all.right, m.work.right), std::max(all.bottom, m.work.bottom)};
  return all;
}

namespace {

// The work area `rect` is brought into: the nearest monitor's where it lies on none; null where
// it lies on one.
const RECT* StrayInto(const std::vector<MonitorArea>& monitors, const RECT& rect) {
  // The returned pointer points into `monitors` and is valid only while that vector lives;
  // MonitorsChanged keeps its copy for the whole pass.
  const int nearest = NearestMonitor(monitors, rect);
  if (nearest < 0) return nullptr;
  const MonitorArea& m = monitors[static_cast<size_t>(nearest)];
  return SharedArea(m.monitor, rect) > 0 ? nullptr : &m.work;
}

}  // namespace

void MonitorsChanged() {
  const std::vector<MonitorArea> monitors = Display().Monitors();
  for (HWND h : TopLevelWindows()) {
    RECT r{};
    if (!::IsWindowVisible(h) || ::IsIconic(h) || !::GetWindowRect(h, &r)) continue;
    const RECT* stray = StrayInto(monitors, r);
    if (stray)
      ZorbelLog("a window left on no monitor is brought onto the monitor at %ld,%ld\n",
                static_cast<long>(stray->left), static_cast<long>(stray->top));
    RECT to{};
    // A maximised window is fitted again even when it is not stray, because its monitor's work
    // area may have changed; the stray log line above is still written for it.
    if (::IsZoomed(h)) {
      // Its restore, too, brings it back onto a monitor.
      {
        // The table lock is held only while the record's restore rectangle is edited, and it is
        // let go before the window is moved.
        std::lock_guard<std::mutex> lk(WindowTableMutex());
        if (WindowRecord* record = FindWindowRecord(h))
          if (const RECT* restoreWork = StrayInto(monitors, record->restoreRect))
            record->restoreRect = KeptInside(record->restoreRect, *restoreWork);
      }
      // A dock that comes or goes changes the work area it fills.
      to = WindowWorkArea(h);
    } else if (stray) {
      to = KeptInside(r, *stray);
    } else {
      continue;
    }
    if (std::memcmp(&to, &r, sizeof r) == 0) continue;
    ::SetWindowPos(h, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void SetLargestWindow(SIZE units) { g_largestWindow = units; }
SIZE LargestWindow() { return g_largestWindow; }

IDisplay& Display() {
  // When the back end has no display, the base IDisplay stands in: notifications do nothing,
  // surfaces are plain memory and Monitors gives the one fixed screen.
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

// With the do-nothing display this returns false, so the program moves the window itself.
bool MoveByDesktop(HWND topLevel, POINT screen) { return Display().MoveByDesktop(topLevel, screen); }

}  // namespace zorbel::ui
