#include "pages/pagegraph.h"

#include "controls/drawcurve.h"
#include "model/filter.h"

namespace zorbel::pages {

void PointGraph(int routeType, int channelRoute, int channel, int selFilter) {
  CDrawCurve* graph = g_pDrawCurve;
  if (!graph) return;
  graph->SetRouteType(routeType);
  graph->SetRouteChannel(channelRoute, channel);
  graph->DrawCurve(selFilter);
}

void RedrawGraph(int filter) {
  if (!g_pDrawCurve) return;
  g_pDrawCurve->m_nSelFilterIndex = filter;
  g_pDrawCurve->DrawCurve(filter);
}

int GraphIndexRoute() { return g_pDrawCurve ? g_pDrawCurve->m_nIndexRoute : -1; }

void ReleaseGraphHandle() {
  if (!g_pDrawCurve || !g_pDrawCurve->m_pCurFilter) return;
  g_pDrawCurve->m_pCurFilter->ClearMouseState();
  g_pDrawCurve->m_bOverFilter = FALSE;
}

}  // namespace zorbel::pages
