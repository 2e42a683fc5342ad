// The pages and bars the main window makes, published once its pages exist so that the page bar
// and the tool strip reach the pages. Null until then (and after the window is gone). The pages
// themselves reach the main window and the bars only through their host (pages/pagehost.h).
#pragma once

#include "model/viewtable.h"

class CWnd;
class CPageDlg;
class CVolumeDlg;

// The main window.
extern CWnd* g_pMainDlg;
// The window of each view page, by page (model/viewtable.h).
extern CPageDlg* g_pPages[kViewPages];
extern CVolumeDlg* g_pVolumeDlg;
// The main window's "Hide" button, the tool strip and the page bar, as plain windows.
extern CWnd* g_pHideButton;
extern CWnd* g_pOtherDlg;
extern CWnd* g_pSwitchChDlg;

// The window of page `page`; null out of range or before the main window published its pages.
CPageDlg* PageWindow(int page);
// Sets every pointer above back to null, as when the main window goes.
void ClearPagePointers();
