/*
 * Implements the shared page frame: a flat background with an inset panel, key-downs kept from the
 * dialog manager, and the graph handle released on mouse movement. The base hooks do nothing:
 * PressSide returns an empty result and TakeCurveNotice returns FALSE.
 */
#include "pages/pagedlg.h"

#include "model/viewstate.h"
#include "model/viewtable.h"
#include "pages/pagecolors.h"
#include "pages/pagegraph.h"
#include "platform/gfx/dc.h"

using namespace zorbel::pages;

namespace {
constexpr int kPanelInset = 10;
}

BEGIN_MESSAGE_MAP(CPageDlg, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CPageDlg::CPageDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

SidePressed CPageDlg::PressSide(CAudioData&, int) { return {}; }

BOOL CPageDlg::TakeCurveNotice(int, CurveNotice, int) { return FALSE; }

bool CPageDlg::ShownEQBypassed(CAudioData& doc, int page) {
  int channel = 0;
  // Returns false when the page has no shown route.
  const ViewRoute* route = ShownRoute(page, &channel);
  return route && route->IsBypassed(doc, channel);
}

BOOL CPageDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) SetFocus();
    // Returning FALSE for every key-down skips CDialog's handling of dialog keys.
    return FALSE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CPageDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_bPaintBackground) dc.FillSolidRect(&rc, kPageBackground);
  if (!m_bPaintPanel) return;
  // The panel is inset 10 pixels on the left and right and runs the full height, over the
  // background.
  rc.DeflateRect(kPanelInset, 0);
  dc.FillSolidRect(&rc, kPagePanel);
}

BOOL CPageDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CPageDlg::OnMouseMove(UINT nFlags, CPoint point) {
  // Clears the curve's mouse-leave flag, and any move inside the client area releases the graph
  // handle.
  if (g_bCurveMouseLeave) g_bCurveMouseLeave = 0;
  CRect rc;
  GetClientRect(&rc);
  if (rc.PtInRect(point)) ReleaseGraphHandle();
  CDialog::OnMouseMove(nFlags, point);
}
