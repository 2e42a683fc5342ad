// What the pages ask of the response graph, in one place: that it shows the EQ the view state
// names, which filter it highlights, and letting go of a handle the mouse left hot. Every call
// does nothing while there is no graph.
#pragma once

namespace zorbel::pages {

// The graph lets go of the band it tracked and redraws the route shown, on the channel the view
// state keeps for it, with `selFilter` highlighted: what a page does as it shows its EQ.
void PointGraph(int selFilter);
// A page with both user EQs: when the graph shows the user EQ of the page's other child, it shows
// child `child`'s instead, with `selFilter` highlighted (the graph shows the user EQ edited last).
void FollowUserEQ(int page, int child, int selFilter);
// Highlights filter `filter` of the current route and repaints the plot.
void RedrawGraph(int filter);
// Clears the hovered filter's pointer state and the over-handle flag.
void ReleaseGraphHandle();

}  // namespace zorbel::pages
