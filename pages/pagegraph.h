// What the pages ask of the response graph, in one place: which route and channel it shows,
// which filter it highlights, and letting go of a handle the mouse left hot. Every call does
// nothing while there is no graph.
#pragma once

namespace zorbel::pages {

// Channel `channel` of the EQ that route kind `route` names (a CurveRouteKind of
// model/viewtable.h) for the graph, then a redraw of the route shown with `selFilter` highlighted.
void PointGraph(int route, int channel, int selFilter);
// The route kind child `child` of view page `page` shows (model/viewtable.h); kRouteNone when none.
int PageRouteKind(int page, int child = 0);
// A page with both user EQs: when the graph shows the user EQ of the page's other child, it shows
// child `child`'s instead, with `selFilter` highlighted (the graph shows the user EQ edited last).
void FollowUserEQ(int page, int child, int selFilter);
// Highlights filter `filter` of the current route and repaints the plot.
void RedrawGraph(int filter);
// The route number the graph shows (route base + channel), or -1 with no graph.
int GraphIndexRoute();
// Clears the hovered filter's pointer state and the over-handle flag.
void ReleaseGraphHandle();

}  // namespace zorbel::pages
