#include "pages/pagegraph.h"

#include "controls/drawcurve.h"
#include "model/filter.h"

namespace zorbel::pages {

void PointGraph(int routeType, int channelRoute, int channel, int selFilter) {
  CDrawCurve* graph = g_pDrawCurve;
  if (!graph) return;
  graph->SetRouteType(routeType);
  switch (channelRoute) {
    case 0:
      graph->SetMusicChannel(channel);
      break;
    case 1:
      graph->SetDynamicEQChannel(channel);
      break;
    case 2:
      graph->SetMicChannel(channel);
      break;
    case 3:
      graph->SetEchoChannel(channel);
      break;
    case 4:
      graph->SetReverbChannel(channel);
      break;
    case 5:
      graph->SetMainOutChannel(channel);
      break;
    case 6:
      graph->SetAroundChannel(channel);
      break;
    case 7:
      graph->SetCenChannel(channel);
      break;
    case 8:
      graph->SetSubChannel(channel);
      break;
    case 9:
      graph->SetRecordScoreChannel(channel);
      break;
    case 14:
      graph->SetSoundEnhanceMusicChannel(channel);
      break;
    case 15:
      graph->SetSoundEnhanceMicChannel(channel);
      break;
    case 12:
      graph->SetHideMusicChannel(channel);
      break;
    case 13:
      graph->SetHideMicChannel(channel);
      break;
    default:
      break;
  }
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
