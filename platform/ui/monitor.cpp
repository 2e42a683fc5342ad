/*
 * Answers the Win32 monitor queries from the display's monitor list, read anew on each call; a
 * monitor's handle is its list index plus one, which GetMonitorInfo turns back and bounds-checks.
 */
#include "platform/ui/monitor.h"

#include <algorithm>
#include <vector>

#include "platform/ui/display.h"
#include "platform/ui/window.h"

namespace {

using zorbel::ui::Display;
using zorbel::ui::MonitorArea;

// A monitor's handle is its place in the display's list, counted from 1.
HMONITOR Handle(int index) {
  // A negative index, the no-monitor answer, gives null; index 0 gives 1, so no real handle is
  // null.
  return index < 0 ? nullptr : reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(index) + 1);
}

// Only the primary and nearest flags pick a monitor; any other flag gives null.
HMONITOR Fallback(const std::vector<MonitorArea>& monitors, const RECT& where, DWORD flags) {
  switch (flags) {
    case MONITOR_DEFAULTTOPRIMARY:
      return Handle(zorbel::ui::PrimaryMonitor(monitors));
    case MONITOR_DEFAULTTONEAREST:
      return Handle(zorbel::ui::NearestMonitor(monitors, where));
    default:
      return nullptr;
  }
}

}  // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags) {
  const std::vector<MonitorArea> monitors = Display().Monitors();
  const int holding = zorbel::ui::MonitorHolding(monitors, pt);
  // The point becomes a 1×1 rectangle for the nearest search.
  return holding >= 0 ? Handle(holding) : Fallback(monitors, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, dwFlags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  const std::vector<MonitorArea> monitors = Display().Monitors();
  RECT r{};
  // On failure r stays zeroed for the fallback.
  if (!::GetWindowRect(hwnd, &r)) return Fallback(monitors, r, dwFlags);
  const int nearest = zorbel::ui::NearestMonitor(monitors, r);
  if (nearest < 0) return nullptr;
  const RECT& m = monitors[static_cast<size_t>(nearest)].monitor;
  // The comparisons are strict: a window that only touches the monitor's edge (r.left equal to
  // m.right) shares no area and takes the fallback.
  const bool shares = std::max(m.left, r.left) < std::min(m.right, r.right) &&
                      std::max(m.top, r.top) < std::min(m.bottom, r.bottom);
  return shares ? Handle(nearest) : Fallback(monitors, r, dwFlags);
}

BOOL GetMonitorInfo(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  if (!hMonitor || !lpmi) return FALSE;
  const std::vector<MonitorArea> monitors = Display().Monitors();
  const INT_PTR index = reinterpret_cast<INT_PTR>(hMonitor) - 1;
  if (index < 0 || static_cast<size_t>(index) >= monitors.size()) return FALSE;
  const MonitorArea& m = monitors[static_cast<size_t>(index)];
  lpmi->rcMonitor = m.monitor;
  lpmi->rcWork = m.work;
  lpmi->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}
