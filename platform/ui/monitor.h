// The screen's monitors as windows see them: which one holds a point or a window, and its
// rectangle and part of the work area, in window coordinates.
#pragma once

#include "platform/core/geometry.h"
#include "platform/core/types.h"

ZORBEL_DECLARE_HANDLE(HMONITOR);

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

// When no monitor holds the point or the window: none, the primary, or the nearest one.
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002

#define MONITORINFOF_PRIMARY 0x00000001

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
// By the window's rectangle: the monitor holding most of it.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags);
// False for a monitor the display no longer has.
BOOL GetMonitorInfo(HMONITOR hMonitor, LPMONITORINFO lpmi);
