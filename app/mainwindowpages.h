// The main window's pages, one row per page of the view table and in its order: the window that
// shows the page, how and when it is made, the page pointer it is published to and how the
// graph's band notices reach it. The main window lays out, makes, publishes and notifies its pages
// by walking this table; what a page shows is the view table's (model/viewtable.h).
#pragma once

#include "model/viewtable.h"
#include "platform/core/types.h"

class CDialog;
class CZorbelDlg;

// The graph's two band notices: a band moved, or its Q or slope changed.
enum class CurveNotice { kMoved, kQChanged };

// When the main window makes a page: with the bars, shown at once, or hidden on the first tick of
// its page timer.
enum class PageMade { kAtStart, kOnFirstTick };

struct MainWindowPage {
  using Notifier = void (*)(CZorbelDlg&, int child, CurveNotice, int band);
  using Hook = void (*)(CZorbelDlg&);

  ViewPage page;
  // The page window, a member of the main window, and its dialog template.
  CDialog& (*window)(CZorbelDlg&);
  UINT idd;
  PageMade made;
  // Sets the page's pointer (pages/pagepointers.h) to its window.
  Hook publish;
  // Passes a band notice to the page, which owns the route channel as child `child` (the view
  // table's PageOwns); null: the page takes none.
  Notifier notify;
  // What must follow at once when the window is made; may be null.
  Hook created;
};

extern const MainWindowPage g_MainWindowPages[kViewPages];
