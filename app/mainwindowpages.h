// The main window's pages, one row per page of the view table and in its order: the page class
// and its dialog template, when the main window makes it and its button on the page bar. What a
// page does when the bars or the graph reach it is the page class's own (CPageDlg's members);
// what it shows is the view table's (model/viewtable.h).
#pragma once

#include <memory>

#include "model/viewtable.h"
#include "platform/core/types.h"
#include "resources/switchchdlg.h"

class CPageDlg;

// When the main window makes a page: with the bars, shown at once, or hidden on the first tick of
// its page timer.
enum class PageMade { kAtStart, kOnFirstTick };

struct MainWindowPage {
  ViewPage page;
  // The page object, its window not made yet, and the dialog template its window is made from.
  std::unique_ptr<CPageDlg> (*make)();
  UINT idd;
  PageMade made;
  // The text item (group 0) of the page's button on the page bar; -1: the page has none. The bar
  // lays out its buttons in the order of the rows that have one.
  int barText;
};

extern const MainWindowPage g_MainWindowPages[kViewPages];

// The page bar's buttons, one per place of its template.
constexpr int kPageBarButtons = static_cast<int>(std::size(zorbel::resources::kPageX));
// The page of page-bar button `button`, or -1; the button of page `page`, or -1.
int PageOfBarButton(int button);
int BarButtonOfPage(int page);
