/*
 * Ties pages, routes and audio modules together through two constant tables. g_ViewRoutes gives
 * each route kind its number range, channel count, bypass parameter and module accessor.
 * g_ViewPages gives each page its route, channel variable, side and link flags, and children. The
 * lookups scan these tables in order. The Show functions write the view-state variables, and
 * ShownRoute and RouteChannel read them back through each page's shown function. Link flags and
 * channel variables are reached through pointers, so a row always sees their current values.
 */
#include "model/viewtable.h"

#include "model/accessstate.h"
#include "model/audiodata.h"
#include "model/boxsettings.h"
#include "model/viewstate.h"

namespace {

using Layers = RouteLayers;
using Editing = RouteEditing;

// Each accessor returns the route's module for a channel; single-channel accessors ignore the
// channel.
CAudioModule* Music(CAudioData& d, int ch) { return d.GetMusicData(ch); }
CAudioModule* DynamicEQ(CAudioData& d, int) { return &d.m_DynamicEQData; }
CAudioModule* Mic(CAudioData& d, int ch) { return d.GetMICData(ch); }
CAudioModule* Echo(CAudioData& d, int ch) { return d.GetEchoData(ch); }
CAudioModule* Reverb(CAudioData& d, int) { return &d.m_ReverbData; }
CAudioModule* MainOut(CAudioData& d, int ch) { return d.GetMainOutData(ch); }
CAudioModule* Around(CAudioData& d, int ch) { return d.GetAroundData(ch); }
CAudioModule* Cen(CAudioData& d, int ch) { return d.GetCenData(ch); }
CAudioModule* Sub(CAudioData& d, int ch) { return d.GetSubData(ch); }
CAudioModule* RecordScore(CAudioData& d, int) { return &d.m_RecordScoreData; }
CAudioModule* SoundEnhance(CAudioData& d, int) { return &d.m_SoundEnhanceData; }
CAudioModule* HideMusic(CAudioData& d, int) { return &d.m_HideMusicData; }
CAudioModule* HideMic(CAudioData& d, int ch) { return d.GetHideMICData(ch); }

// What the children of the pages that have them show.
constexpr ViewChild kMicAChildren[] = {{kRouteMic, 0}};
constexpr ViewChild kMicBChildren[] = {{kRouteMic, 1}};
constexpr ViewChild kEffectChildren[] = {{kRouteEcho, 0}, {kRouteEcho, 1}, {kRouteReverb, 0}};
constexpr ViewChild kUserEQChildren[] = {{kRouteUserMusic, 0}, {kRouteUserMic, 0}};
// The fourth child is the hidden system page.
constexpr ViewChild kHiddenChildren[] = {
    {kRouteHideMusic, 0}, {kRouteHideMic, 0}, {kRouteHideMic, 1}, {kRouteNone, 0}};

// A child out of range gives kRouteNone and channel 0; for example, child 3 of the three effect
// children.
CurveRouteKind Child(std::span<const ViewChild> children, int child, int* ch) {
  *ch = 0;
  if (child < 0 || child >= static_cast<int>(children.size())) return kRouteNone;
  *ch = children[child].channel;
  return children[child].route;
}

// The route and channel each page edits now.
// A linked pair is shown, edited, reset and bypassed on channel 0, whatever channel was chosen.
CurveRouteKind ShowsMusic(int* ch) { return *ch = g_MusicLink == 1 ? 0 : g_CurMusicChannel, kRouteMusic; }
// Unlike music, the mic channel is not folded to 0 when linked; the route row reads g_MicLink for
// bypass and reset instead.
CurveRouteKind ShowsMic(int* ch) { return *ch = g_CurMicChannel, kRouteMic; }
// Effect child 2 shows reverb channel 0; any child past 2 shows nothing.
CurveRouteKind ShowsEffect(int* ch) { return Child(kEffectChildren, g_CurEffectPage, ch); }
CurveRouteKind ShowsMainOut(int* ch) { return *ch = g_CurMainOutChannel, kRouteMainOut; }
CurveRouteKind ShowsAround(int* ch) { return *ch = g_CurAroundChannel, kRouteAround; }
CurveRouteKind ShowsCen(int* ch) { return *ch = g_CurCenChannel, kRouteCen; }
CurveRouteKind ShowsSub(int* ch) { return *ch = g_CurSubChannel, kRouteSub; }
// The user EQ limits pages: the tool strip's EQ buttons do not act there.
CurveRouteKind ShowsNone(int* ch) { return *ch = 0, kRouteNone; }
// At level 2 and above the chosen hidden child is shown. The fourth child, the system page,
// carries kRouteNone and so has no route.
CurveRouteKind ShowsHidden(int* ch) {
  // Below level 2 the container shows nothing.
  if (g_HiddenAccessLevel < 2) return *ch = 0, kRouteNone;
  return Child(kHiddenChildren, g_CurHidePage, ch);
}

}  // namespace

// clang-format off
const ViewRoute g_ViewRoutes[kViewRoutes] = {
//  kind               base ch set bypass                           module       eq  /eq reset link       shared
    {kRouteMusic,        0, 2, 0, CAudioMusicData::kEQBypass,       Music,        0, 1, 1, nullptr,    true , Layers::kSingle,     Editing::kUnlessBypassed},
    {kRouteDynamicEQ,    2, 1, 0, -1,                               DynamicEQ,    2, 1, 1, nullptr,    false, Layers::kSingle,     Editing::kAlways},
    {kRouteMic,          3, 2, 0, CAudioMICData::kEQBypass,         Mic,          3, 1, 1, &g_MicLink, false, Layers::kSingle,     Editing::kUnlessBypassed},
    {kRouteEcho,         5, 2, 0, CAudioEchoData::kEQBypass,        Echo,         5, 1, 1, nullptr,    false, Layers::kSingle,     Editing::kUnlessBypassed},
    {kRouteReverb,       7, 1, 0, CAudioReverbData::kEQBypass,      Reverb,       7, 1, 1, nullptr,    false, Layers::kSingle,     Editing::kUnlessBypassed},
    {kRouteMainOut,      8, 4, 0, CAudioMainOutData::kEQBypass,     MainOut,      8, 2, 2, nullptr,    false, Layers::kOutputPair, Editing::kOutputMode},
    {kRouteAround,      12, 4, 0, CAudioAroundData::kEQBypass,      Around,      10, 2, 2, nullptr,    false, Layers::kOutputPair, Editing::kOutputMode},
    {kRouteCen,         16, 2, 0, CAudioCenData::kEQBypass,         Cen,         12, 2, 1, nullptr,    false, Layers::kOutputPair, Editing::kOutputMode},
    {kRouteSub,         18, 2, 0, CAudioSubData::kEQBypass,         Sub,         13, 2, 1, nullptr,    false, Layers::kOutputPair, Editing::kOutputMode},
    {kRouteRecordScore, 20, 1, 0, CAudioRecordScoreData::kEQBypass, RecordScore, 14, 1, 1, nullptr,    false, Layers::kSingle,     Editing::kUnlessBypassed},
    {kRouteUserMusic,   21, 1, 0, -1,                               SoundEnhance, -1, 1, 1, nullptr,   false, Layers::kUserMusic,  Editing::kUserLimits},
    {kRouteUserMic,     31, 1, 1, -1,                               SoundEnhance, -1, 1, 1, nullptr,   false, Layers::kUserMic,    Editing::kUserLimits},
    {kRouteHideMusic,   22, 1, 0, CAudioHideMusicData::kEQBypass,   HideMusic,   15, 1, 1, nullptr,    false, Layers::kSingle,     Editing::kUnlessBypassed},
    {kRouteHideMic,     23, 2, 0, CAudioHideMICData::kEQBypass,     HideMic,     16, 1, 1, nullptr,    false, Layers::kSingle,     Editing::kUnlessBypassed},
};

// Rows are kept in page-number order because PageRow indexes by page. A null shown function means
// the page edits its own route on channel 0. A null channel pointer makes PageChannel read 0 and
// ShowPageChannel do nothing. Mic A and mic B share one channel variable and link flag and differ
// only in their children.
const ViewPageRow g_ViewPages[kViewPages] = {
//  page               route (page bar)   shown        channel               left           link            caption sides                  output eq children
    {kPageMusic,        kRouteMusic,       ShowsMusic,  &g_CurMusicChannel,   nullptr,       &g_MusicLink,   7,  StripSides::kLinkable, false, StripEQ::kResetBypass, {}},
    {kPageDynamicEQ,    kRouteDynamicEQ,   nullptr,     nullptr,              nullptr,       nullptr,        -1, StripSides::kNone,     false, StripEQ::kReset, {}},
    {kPageMicA,         kRouteMic,         ShowsMic,    &g_CurMicChannel,     nullptr,       &g_MicLink,     9,  StripSides::kAlways,   false, StripEQ::kResetBypass, kMicAChildren},
    {kPageMicB,         kRouteMic,         ShowsMic,    &g_CurMicChannel,     nullptr,       &g_MicLink,     9,  StripSides::kAlways,   false, StripEQ::kResetBypass, kMicBChildren},
    {kPageEffect,       kRouteEcho,        ShowsEffect, &g_CurEffectPage,     nullptr,       nullptr,        -1, StripSides::kNone,     false, StripEQ::kResetBypass, kEffectChildren},
    {kPageMainOut,      kRouteMainOut,     ShowsMainOut,&g_CurMainOutChannel, &g_MainOutLeft,&g_MainOutLink, 11, StripSides::kLinkable, true,  StripEQ::kResetBypass, {}},
    {kPageAround,       kRouteAround,      ShowsAround, &g_CurAroundChannel,  &g_AroundLeft, &g_AroundLink,  13, StripSides::kLinkable, true,  StripEQ::kResetBypass, {}},
    {kPageCen,          kRouteCen,         ShowsCen,    &g_CurCenChannel,     nullptr,       nullptr,        -1, StripSides::kNone,     true,  StripEQ::kResetBypass, {}},
    {kPageSub,          kRouteSub,         ShowsSub,    &g_CurSubChannel,     nullptr,       nullptr,        -1, StripSides::kNone,     true,  StripEQ::kResetBypass, {}},
    {kPageRecordScore,  kRouteRecordScore, nullptr,     nullptr,              nullptr,       nullptr,        -1, StripSides::kNone,     false, StripEQ::kResetBypass, {}},
    {kPageSoundEnhance, kRouteUserMusic,   ShowsNone,   nullptr,              nullptr,       nullptr,        -1, StripSides::kNone,     false, StripEQ::kNone, kUserEQChildren},
    {kPageAux,          kRouteUserMusic,   ShowsNone,   nullptr,              nullptr,       nullptr,        -1, StripSides::kNone,     false, StripEQ::kNone, kUserEQChildren},
    {kPageHidden,       kRouteHiddenPages, ShowsHidden, &g_CurHidePage,       nullptr,       nullptr,        -1, StripSides::kNone,     false, StripEQ::kWhileShown, kHiddenChildren},
};
// clang-format on

void ViewRoute::SetBypass(CAudioData& data, int channel, short value) const {
  // Routes whose bypass parameter is -1 have no bypass, so nothing is written.
  if (bypassParam < 0) return;
  // Writes the chosen channel, and every channel when the bypass is shared or the link flag is
  // set. A linked mic asked for channel 1 therefore writes channels 0 and 1.
  for (int c = 0; c < channels; ++c)
    if (c == channel || sharedBypass || (link && *link != 0))
      if (CAudioModule* m = Module(data, c)) m->SetParam(bypassParam, value);
}

bool ViewRoute::IsBypassed(CAudioData& data, int channel) const {
  // A shared bypass is read from channel 0 only.
  const CAudioModule* m = bypassParam >= 0 ? Module(data, sharedBypass ? 0 : channel) : nullptr;
  return m && m->GetParam(bypassParam) != 0;
}

// Tells whether an action on one channel reaches another: always when the two are the same or the
// route is linked.
bool ViewRoute::Covers(int channel, int other) const {
  if (other == channel || (link && *link != 0)) return true;
  // Channels are grouped by resetChannels. With 2, channel 3 gives first = 3 / 2 * 2 = 2, so it
  // covers 2 and 3; with 1, a channel covers only itself unless linked.
  const int first = channel / resetChannels * resetChannels;
  return other >= first && other < first + resetChannels;
}

// The first row of a kind wins.
const ViewRoute* RouteOfKind(int kind) {
  for (const ViewRoute& r : g_ViewRoutes)
    if (r.kind == kind) return &r;
  return nullptr;
}

// A number maps into a route's range; for example, 13 falls in around's 12..15 and gives channel
// 1.
const ViewRoute* RouteOfNumber(int number, int* channel) {
  for (const ViewRoute& r : g_ViewRoutes)
    if (number >= r.base && number < r.base + r.channels) {
      if (channel) *channel = number - r.base;
      return &r;
    }
  return nullptr;
}

// The page number is the index, so any page out of range gives null.
const ViewPageRow* PageRow(int page) { return page >= 0 && page < kViewPages ? &g_ViewPages[page] : nullptr; }

namespace {
// The route kind and channel a page edits now.
int EditedKind(const ViewPageRow& row, int* ch) {
  *ch = 0;
  // A page without a shown function edits its own route on channel 0.
  return row.shown ? row.shown(ch) : row.route;
}
}  // namespace

// Null for a bad page, or for a kind with no route row, such as kRouteNone from the hidden page
// below level 2. The channel is written in every case, 0 when nothing was found.
const ViewRoute* ShownRoute(int page, int* channel) {
  const ViewPageRow* row = PageRow(page);
  int ch = 0;
  const ViewRoute* route = row ? RouteOfKind(EditedKind(*row, &ch)) : nullptr;
  if (channel) *channel = ch;
  return route;
}

// A page with children picks its route by child; any other page takes its own route and uses the
// child as the channel, so main output child 3 is channel 3.
const ViewRoute* PageRoute(int page, int child, int* channel) {
  const ViewPageRow* row = PageRow(page);
  int ch = child;
  const ViewRoute* route = nullptr;
  if (row && !row->children.empty())
    route = RouteOfKind(Child(row->children, child, &ch));
  else if (row)
    route = RouteOfKind(row->route);
  // A channel outside the route's range, such as child 4 of main output's four channels, gives
  // null and channel 0.
  if (route && (ch < 0 || ch >= route->channels)) route = nullptr;
  if (channel) *channel = route ? ch : 0;
  return route;
}

bool PageOwns(int page, const ViewRoute& route, int channel, int* child) {
  const ViewPageRow* row = PageRow(page);
  if (!row) return false;
  // A page with children tries each child; any other page tries each channel of its route.
  const int count = row->children.empty() ? route.channels : static_cast<int>(row->children.size());
  for (int c = 0; c < count; ++c) {
    int ch = 0;
    // Compares by row address, so a route shared by two pages belongs to the one whose child
    // yields the channel: mic channel 1 is owned by mic B, whose only child gives channel 1, not
    // by mic A.
    if (PageRoute(page, c, &ch) == &route && ch == channel) {
      if (child) *child = c;
      return true;
    }
  }
  return false;
}

namespace {
// Every Show function here sets the graph's route through this one call.
void ShowRoute(int kind) { g_CurRouteKind = kind; }
}  // namespace

void SetViewPage(int page) {
  // An unknown page changes nothing. The page's own route is shown, not the one it edits;
  // ShowEditedRoute shows that one.
  if (const ViewPageRow* row = PageRow(page)) {
    g_CurPage = page;
    // Only the sound enhance page sets the flag; the aux page, which has the same route, clears
    // it.
    g_SoundEnhancePage = page == kPageSoundEnhance ? 1 : 0;
    ShowRoute(row->route);
  }
}

// A child with no route, such as the hidden system page, shows kRouteNone.
void ShowPageChild(int page, int child) {
  int ch = 0;
  const ViewRoute* route = PageRoute(page, child, &ch);
  ShowRoute(route ? route->kind : kRouteNone);
}

// Shows only the kind the page's shown function picks now, such as music when music is linked; the
// channel is found later by RouteChannel.
void ShowEditedRoute(int page) {
  const ViewPageRow* row = PageRow(page);
  int ch = 0;
  ShowRoute(row ? EditedKind(*row, &ch) : kRouteNone);
}

int PageChannel(int page) {
  const ViewPageRow* row = PageRow(page);
  return row && row->channel ? *row->channel : 0;
}

// Pages without a channel variable, such as record score, ignore the call.
void ShowPageChannel(int page, int channel) {
  if (const ViewPageRow* row = PageRow(page); row && row->channel) *row->channel = channel;
}

// Only the rows with a side variable, main output and surround, take the side.
void ShowPageSide(int page, bool left) {
  if (const ViewPageRow* row = PageRow(page); row && row->left) *row->left = left ? 1 : 0;
}

void ShowOutputGroup(int group) {
  // Stores the folded group, so the channels below are built from 0 or 1 only.
  g_OutputGroup = ValidOutputGroup(group);
  for (const ViewPageRow& row : g_ViewPages) {
    if (!row.IsOutput()) continue;
    // A sided pair's right channels follow its left ones: group + 2.
    const bool right = row.IsSidedOutput() && !*row.link && row.left && !*row.left;
    ShowPageChannel(row.page, g_OutputGroup + (right ? 2 : 0));
  }
}

// Sides are set to left first, so the ShowOutputGroup call then gives each output page the group
// as its channel.
void ShowOutputGroupChannels() {
  for (const ViewPageRow& row : g_ViewPages)
    if (row.IsOutput()) ShowPageSide(row.page, true);
  ShowOutputGroup(g_OutputGroup);
}

namespace {
// The row of a kind the graph binds; kRouteNone keeps music's bands.
const ViewRoute* GraphRow(int kind) { return RouteOfKind(kind == kRouteNone ? kRouteMusic : kind); }
}  // namespace

// Scans pages in order and returns the channel of the first page whose edited route is this row,
// or 0 when none is. kRouteNone reads music's channel.
int RouteChannel(int kind) {
  const ViewRoute* row = GraphRow(kind);
  if (!row) return 0;
  for (const ViewPageRow& page : g_ViewPages) {
    int channel = 0;
    if (ShownRoute(page.page, &channel) == row) return channel;
  }
  return 0;
}

// Returns the route's base plus the channel shown; around on channel 2 gives 12 + 2 = 14. The
// result is -1 only when the kind has no row, since kRouteNone maps to music.
int ShownRouteNumber() {
  const ViewRoute* row = GraphRow(g_CurRouteKind);
  return row ? row->base + RouteChannel(row->kind) : -1;
}
