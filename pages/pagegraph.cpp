/*
 * Wraps the global response graph g_pDrawCurve, and each call checks it first. PointGraph drops
 * the tracked band before it redraws. FollowUserEQ switches only when both children have routes
 * and the current route kind is the other child's.
 */
#include "pages/pagegraph.h"

#include "controls/drawcurve.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "model/viewtable.h"

namespace zorbel::pages {

void PointGraph(int selFilter) {
  CDrawCurve* graph = g_pDrawCurve;
  if (!graph) return;
  graph->DropTrackedBand();
  graph->DrawCurve(selFilter);
}

void FollowUserEQ(int page, int child, int selFilter) {
  const ViewRoute* to = PageRoute(page, child, nullptr);
  const ViewRoute* from = PageRoute(page, 1 - child, nullptr);
  if (!to || !from || g_CurRouteKind != from->kind) return;
  ShowPageChild(page, child);
  PointGraph(selFilter);
}

void RedrawGraph(int filter) {
  if (!g_pDrawCurve) return;
  // Stored before drawing, so the graph keeps this highlight afterwards.
  g_pDrawCurve->m_nSelFilterIndex = filter;
  g_pDrawCurve->DrawCurve(filter);
}

void ReleaseGraphHandle() {
  if (!g_pDrawCurve || !g_pDrawCurve->m_pCurFilter) return;
  g_pDrawCurve->m_pCurFilter->ClearMouseState();
  g_pDrawCurve->m_bOverFilter = FALSE;
}

}  // namespace zorbel::pages
