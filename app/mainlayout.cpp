/*
 * Derives window geometry from sizes alone: where the window first opens in a work area, and how
 * the fixed-height strips and the right panel divide a client area.
 */
#include "app/mainlayout.h"

#include <algorithm>
#include <utility>

namespace {
CRect At(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }
}  // namespace

CRect FirstPlacement(const CRect& workArea) {
  using L = MainLayout;
  // Per direction: centred where the window fits, else from the work area's near edge.
  const auto place = [](int start, int size, int room) {
    // Example: work area left 0, width 1000, start width 1200 gives x = 0 + max(0, -200)/2 = 0 and
    // width 1000. At width 1600 it gives x = 200 and width 1200.
    return std::pair<int, int>(start + std::max(0, room - size) / 2, std::min(size, room));
  };
  const auto [x, cx] = place(workArea.left, L::kStartWidth, workArea.Width());
  const auto [y, cy] = place(workArea.top, L::kStartHeight, workArea.Height());
  return At(x, y, cx, cy);
}

MainLayout ComputeMainLayout(int width, int height) {
  using L = MainLayout;
  MainLayout l;
  // The left column gets what the right panel leaves. For example, width 1200 gives 960.
  const int pageWidth = width - L::kRightPanelWidth;
  const int pageBarTop = L::kTitleHeight;
  const int pageTop = pageBarTop + L::kPageBarHeight;
  const int toolTop = pageTop + L::kPageHeight;
  const int graphTop = toolTop + L::kToolStripHeight;
  l.title = At(0, 0, width, L::kTitleHeight);
  l.volumePanel = At(pageWidth, L::kTitleHeight, L::kRightPanelWidth, height - L::kTitleHeight);
  l.pageBar = At(0, pageBarTop, pageWidth, L::kPageBarHeight);
  l.page = At(0, pageTop, pageWidth, L::kPageHeight);
  l.toolStrip = At(0, toolTop, pageWidth, L::kToolStripHeight);
  l.graph = At(0, graphTop, pageWidth, height - graphTop);
  // The buttons are placed from the right. Close ends 5 px from the edge, and each next button is
  // 40 px (35 + 5) further left.
  const int closeLeft = width - L::kButtonMargin - L::kButtonWidth;
  const int step = L::kButtonWidth + L::kButtonGap;
  l.closeButton = At(closeLeft, L::kButtonTop, L::kButtonWidth, L::kButtonHeight);
  l.maximizeButton = At(closeLeft - step, L::kButtonTop, L::kButtonWidth, L::kButtonHeight);
  l.minimizeButton = At(closeLeft - 2 * step, L::kButtonTop, L::kButtonWidth, L::kButtonHeight);
  return l;
}
