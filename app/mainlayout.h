// Where the main window's children go, as a function of the client size alone.
#pragma once

#include "platform/core/geometry.h"

struct MainLayout {
  // Fixed sizes of the window's parts, in pixels.
  static constexpr int kStartWidth = 1200;
  static constexpr int kStartHeight = 607;
  static constexpr int kTitleHeight = 40;
  static constexpr int kRightPanelWidth = 240;
  static constexpr int kPageBarHeight = 40;
  static constexpr int kPageHeight = 220;
  static constexpr int kToolStripHeight = 40;
  // Title-strip buttons: size, gap between them and the margin to the right edge.
  static constexpr int kButtonWidth = 35;
  static constexpr int kButtonHeight = 26;
  static constexpr int kButtonTop = 2;
  static constexpr int kButtonGap = 5;
  static constexpr int kButtonMargin = 5;

  CRect title;
  CRect volumePanel;
  CRect pageBar;
  CRect page;
  CRect toolStrip;
  CRect graph;
  CRect minimizeButton;
  CRect maximizeButton;
  CRect closeButton;
};

// Where the main window opens in a work area: at its start size centred in it, as a dialog opens.
// In a direction where the work area is smaller (a netbook's screen even at scale 1) the window is
// as large as the work area and starts at its edge, so that the title strip and its close button
// are on the screen.
CRect FirstPlacement(const CRect& workArea);

// The layout for a client area of width x height. The right panel and the graph take the height
// below the title strip, so nothing lies outside the client area.
MainLayout ComputeMainLayout(int width, int height);
