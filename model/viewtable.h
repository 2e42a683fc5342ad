// The view table: which page shows which EQ, in every numbering the program uses for it.
//
// Four numbers name what is on screen: the page (g_CurPage), the route kind (g_CurRouteKind, what
// the graph draws), the route number 0..31 (route kind base + channel, what the graph's band
// notices carry) and the box's EQ number (what an EQ reset packet names). Each mapping between
// them is written here once, as one row per route and one row per page; the graph, the main
// window, the tool strip and the page bar look them up instead of spelling them out.
#pragma once

#include <span>

class CAudioData;
class CAudioModule;

// Pages: the eleven with a page-bar button (the main window's page table places them), then the
// user EQ limits page ("Aux") and the hidden pages container.
enum ViewPage : int {
  kPageMusic = 0,
  kPageDynamicEQ = 1,
  kPageMicA = 2,
  kPageMicB = 3,
  kPageEffect = 4,
  kPageMainOut = 5,
  kPageAround = 6,
  kPageCen = 7,
  kPageSub = 8,
  kPageRecordScore = 9,
  kPageSoundEnhance = 10,
  kPageAux = 11,
  kPageHidden = 12,
};
constexpr int kViewPages = 13;

// Route kinds, the values of g_CurRouteKind and of the graph's route type.
enum CurveRouteKind : int {
  kRouteMusic = 0,
  kRouteDynamicEQ = 1,
  kRouteMic = 2,
  kRouteEcho = 3,
  kRouteReverb = 4,
  kRouteMainOut = 5,
  kRouteAround = 6,
  kRouteCen = 7,
  kRouteSub = 8,
  kRouteRecordScore = 9,
  kRouteHideMusic = 12,
  kRouteHideMic = 13,
  kRouteUserMusic = 14,
  kRouteUserMic = 15,
  // While the page bar opens the hidden pages container, until the container picks its child.
  kRouteHiddenPages = 16,
  kRouteNone = 18,
};

// What the graph draws on a route: the channel's own curve, the output pair of the shown group
// (grey in automatic mode), or both user EQs with the music or the microphone one in front.
enum class RouteLayers { kSingle, kOutputPair, kUserMusic, kUserMic };
// When the graph takes mouse edits on a route: unless the EQ is bypassed, always, only in the
// output pages' manual mode (and not bypassed), or only on the user EQ limits page.
enum class RouteEditing { kUnlessBypassed, kAlways, kOutputMode, kUserLimits };

struct ViewRoute {
  CurveRouteKind kind;
  int base;         // route number of channel 0
  int channels;     // channels the document holds
  int set;          // band set of the module object
  int bypassParam;  // the module's EQ bypass parameter; -1: none
  CAudioModule* (*module)(CAudioData&, int channel);
  int eqBase;         // the box's EQ number of channel 0; -1: the box has no reset for it
  int channelsPerEQ;  // channels that share one EQ number (side pairs of the outputs)
  int resetChannels;  // channels one reset covers, from the first channel of their EQ number
  const int* link;    // while this link mirror is 1, a reset or bypass covers every channel; may be null
  bool sharedBypass;  // one bypass for all channels: channel 0's word is read, every channel's written
  RouteLayers layers;
  RouteEditing editing;

  // The box's EQ number of a channel; -1 when the route has none.
  int EQNumber(int channel) const { return eqBase < 0 ? -1 : eqBase + channel / channelsPerEQ; }
  // The module object of a channel.
  CAudioModule* Module(CAudioData& data, int channel) const { return module(data, channel); }
  // Setting the EQ bypass word of the channel and of every channel the link or the shared word
  // covers.
  void SetBypass(CAudioData& data, int channel, short value) const;
  // Whether the channel's EQ is bypassed (never on a route without a bypass word): the one test
  // the graph, the tool strip, the pages and the hidden pages use. Where the word is shared,
  // channel 0's holds it; the other channels' copies are never read.
  bool IsBypassed(CAudioData& data, int channel) const;
  // Whether a reset or bypass of `channel` also covers channel `other`.
  bool Covers(int channel, int other) const;
};

constexpr int kViewRoutes = 14;
extern const ViewRoute g_ViewRoutes[kViewRoutes];

// The row of a route kind; null for a kind without one (none, the container's transient kind).
const ViewRoute* RouteOfKind(int kind);
// The row and channel of a route number 0..31; null for a number no route owns.
const ViewRoute* RouteOfNumber(int number, int* channel);

// Which of the tool strip's side buttons (Sync / Left / Right) a page shows: none, the linkable
// pairs (hidden while the box runs left and right independently), or always (the microphones).
enum class StripSides { kNone, kLinkable, kAlways };
// Which of the strip's EQ buttons act on a page: none, Reset only, Reset and Bypass, or both
// only while the page shows an EQ (the hidden pages container).
enum class StripEQ { kNone, kReset, kResetBypass, kWhileShown };

// A route channel a page owns: it shows that EQ, and the graph's notices for it go to the page.
struct ViewChild {
  CurveRouteKind route;
  int channel;
};

struct ViewPageRow {
  ViewPage page;
  // The route the page bar sets when it shows the page; the effect page and the hidden pages
  // container then set their child page's route.
  CurveRouteKind route;
  // The route and channel the page edits now (the channel getter: channel 0 of a linked music
  // pair, whatever channel was chosen); kRouteNone when none. Null: channel 0 of `route`.
  CurveRouteKind (*shown)(int* channel);
  // The view state that holds the channel or child the page shows (ShowPageChannel writes it):
  // the music channel, the microphone, the effect page's child, the output channel (main output
  // and surround: group + 2 * side; centre and subwoofer: the group), the hidden pages' child;
  // null on pages that show one.
  int* channel;
  int* left;        // the side an unlinked pair shows (1 left): main output and surround; else null
  int* link;        // the pair's link mirror the side buttons show; null without sides
  int sideCaption;  // text item of the Left caption (Right: the next one); -1: keep the captions
  StripSides sides;
  bool outputMode;  // an output page: the Manual / Auto and Sing / Disco buttons act
  StripEQ eq;
  // What the page's children show (the effect page's echo units and reverb, the hidden pages'
  // EQs, the user EQ limits' music and microphone EQs) and which microphone a microphone page
  // owns; empty: child n is channel n of `route`.
  std::span<const ViewChild> children;

  bool IsOutput() const { return outputMode; }
  // Main output and surround: a left and a right side.
  bool IsSidedOutput() const { return IsOutput() && link != nullptr; }
};

extern const ViewPageRow g_ViewPages[kViewPages];

// The row of a page; null for a number no page has.
const ViewPageRow* PageRow(int page);
// The route row and channel a page edits now; null when it shows no EQ.
const ViewRoute* ShownRoute(int page, int* channel);
// The route row and channel child `child` of a page shows; null when it shows no EQ.
const ViewRoute* PageRoute(int page, int child, int* channel);
// Whether the page owns channel `channel` of `route`, and as which child.
bool PageOwns(int page, const ViewRoute& route, int channel, int* child);

// What is shown changes here only: the page (g_CurPage, with g_SoundEnhancePage) and the route
// the graph shows (g_CurRouteKind), both from the page's row. SetViewPage records a page as shown
// with the route the page bar gives it (no window is shown or hidden here); ShowPageChild keeps
// the page and shows the route of one of its children (a container's child, a user EQ);
// ShowEditedRoute keeps the page and shows the route it edits now.
void SetViewPage(int page);
void ShowPageChild(int page, int child);
void ShowEditedRoute(int page);

// The channel or child a page shows, from the view state its row names (0 for a page that
// shows one), and the one writer of it; a page without one ignores the write.
int PageChannel(int page);
void ShowPageChannel(int page, int channel);
// The side an unlinked main output or surround pair shows (left or right).
void ShowPageSide(int page, bool left);
// Every output page on `group`'s channel, the sided pages on the side each shows, so no page
// mixes one group's EQ with the other's limiter and delays: what the tool strip's group buttons
// show.
void ShowOutputGroup(int group);
// Every output page on the current group's left channel and the sided pages on their left side:
// what every load of the document shows (a read-back, a mode recall, a preset file).
void ShowOutputGroupChannels();

// The channel the graph shows of a route: the one the view state records for it (the channel of
// the page that edits the route, the route of the child a container shows); 0 where no page shows
// the route now. kRouteNone, or a kind without a row, gives music's (the graph keeps music's bands
// when it shows none).
int RouteChannel(int kind);
// The route number the graph shows and its band notices carry: the base of the route shown plus
// its channel (music's while none is shown).
int ShownRouteNumber();
