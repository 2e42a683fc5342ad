/*
 * Defines the registry pointers, all null at start. PageWindow bounds-checks its index, and
 * ClearPagePointers nulls each pointer, the array slots included.
 */
#include "pages/pagepointers.h"

CWnd* g_pMainDlg = nullptr;
CPageDlg* g_pPages[kViewPages] = {};
CVolumeDlg* g_pVolumeDlg = nullptr;
CWnd* g_pHideButton = nullptr;
CWnd* g_pOtherDlg = nullptr;
CWnd* g_pSwitchChDlg = nullptr;

CPageDlg* PageWindow(int page) { return page >= 0 && page < kViewPages ? g_pPages[page] : nullptr; }

void ClearPagePointers() {
  g_pMainDlg = nullptr;
  for (CPageDlg*& page : g_pPages) page = nullptr;
  g_pVolumeDlg = nullptr;
  g_pHideButton = nullptr;
  g_pOtherDlg = nullptr;
  g_pSwitchChDlg = nullptr;
}
