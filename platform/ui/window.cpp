/*
 * Keeps the window tree's shared state: the stacking order of top-level windows, focus,
 * activation, capture and cursor, next to the per-window records that FindWindowRecord returns
 * under WindowTableMutex. Invalidation grows each window's single update rectangle and spreads it
 * to children and parents. ProvidePaint and PaintNow then choose the next window to paint, parents
 * before children, and a paint epoch lets an idle loop skip the tree walk. Geometry, show,
 * minimize, maximize and restack calls change records under the lock and release it before they
 * send WM_MOVE, WM_SIZE or WM_SHOWWINDOW or tell the display about a top-level window. Where both
 * locks are held, the tree state's mutex is always taken before the table mutex.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gfx/icon.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend/backend.h"
#include "platform/ui/display.h"
#include "platform/ui/input.h"
#include "platform/ui/internal/msginternal.h"
#include "platform/ui/internal/uiinternal.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"
#include "platform/ui/wndclass.h"
#include "platform/ui/wndtree.h"

namespace zorbel::ui {
namespace {

// ---- Shared state ------------------------------------------------------------------------------

struct TreeState {
  // Guards every field below. When the window table's mutex is needed as well, it is taken after
  // this one, never before.
  std::mutex m;
  // Top-most windows form a band at the front. PlaceInTopOrder keeps that band together.
  std::vector<HWND> topOrder;  // top-level windows, top first
  // Stored handles can outlive their windows. GetFocus, GetActiveWindow and GetCapture return null
  // for a handle that is no longer a window.
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  // The last position given to SetCursorPosInternal. GetCursorPos reads it back.
  POINT cursorPos{0, 0};
  // Cursor id to the handle RegisterCursorOutline made from an outline. LoadCursor looks here for
  // ids that are not standard cursors.
  std::map<UINT, HCURSOR> outlineCursors;
};

// Allocated once and never deleted, so the state stays valid for calls made during static
// destruction.
TreeState& State() {
  static auto* s = new TreeState;
  return *s;
}

bool IsChild(const WindowRecord& r) { return IsChildStyle(r.style); }
bool IsTopMost(const WindowRecord& r) { return (r.exStyle & WS_EX_TOPMOST) != 0; }

RECT Empty() { return RECT{0, 0, 0, 0}; }
// A zero or negative width or height counts as empty, so {5,5,5,9} is empty.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// No overlap gives the canonical {0,0,0,0}. For example, {0,0,10,10} and {20,0,30,10} give left 20
// and right 10, so the result is empty.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? Empty() : r;
}
// The bounding box of both. An empty side is ignored so that {0,0,0,0} does not pull the origin
// in: {0,0,0,0} with {10,10,20,20} stays {10,10,20,20}.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}
RECT Offset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}
// Half-open: a point on the right or bottom edge is outside.
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Frame width between a window's rectangle and its client area.
int FrameOf(const WindowRecord& r) {
  // A top-level window has no frame here, so its rectangle is its client area.
  if (!IsChild(r)) return 0;
  if (r.exStyle & WS_EX_CLIENTEDGE) return 2;
  if (r.style & WS_BORDER) return 1;
  return 0;
}

// In client coordinates, so the origin is always 0,0. A 100x50 child with WS_EX_CLIENTEDGE gives
// {0,0,96,46}. Sizes are clamped at zero when the frame is wider than the window.
RECT ClientRectOf(const WindowRecord& r) {
  const int f = FrameOf(r);
  const int w = std::max(0, static_cast<int>(r.rect.right - r.rect.left) - 2 * f);
  const int h = std::max(0, static_cast<int>(r.rect.bottom - r.rect.top) - 2 * f);
  return RECT{0, 0, w, h};
}

// Screen position of a window's client origin. Under the table lock.
POINT ClientOriginLocked(const WindowRecord* r) {
  // Adds each rectangle's origin and frame going up the parent chain and stops at the first
  // top-level window, whose rectangle is in screen coordinates. A top-level window at (100,200)
  // holding a bordered child at (10,20) gives (111,221).
  POINT p{0, 0};
  while (r) {
    const int f = FrameOf(*r);
    p.x += r->rect.left + f;
    p.y += r->rect.top + f;
    if (!IsChild(*r)) break;
    r = FindWindowRecord(r->parent);
  }
  return p;
}

// Returns `h` itself when it is top-level or has no record.
HWND TopLevelOfLocked(HWND h) {
  for (WindowRecord* r = FindWindowRecord(h); r && IsChild(*r); r = FindWindowRecord(r->parent))
    h = r->parent;
  return h;
}

// True only when every window up to the top-level one has WS_VISIBLE and that top-level window is
// not minimized. A chain broken by a missing parent counts as not visible.
bool VisibleLocked(const WindowRecord* r) {
  while (r) {
    if (!(r->style & WS_VISIBLE)) return false;
    if (!IsChild(*r)) return !r->minimized;
    r = FindWindowRecord(r->parent);
  }
  return false;
}

// A window without a message queue never belongs to the calling thread.
bool OnCallingThread(const WindowRecord& r) {
  return r.queue && r.queue->thread == std::this_thread::get_id();
}

// Removes the window and inserts it again, either in the top-most band [0, bandEnd) or in the
// normal band after it. HWND_BOTTOM goes to the band's end; any other `after` goes to its start.
// With [T1, T2, A, B], T1 and T2 top-most, a normal window placed at the top lands at index 2,
// giving [T1, T2, X, A, B].
void PlaceInTopOrder(HWND hwnd, bool topMost, HWND after) {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  std::erase(s.topOrder, hwnd);
  // The band of top-most windows comes first.
  size_t bandStart = 0, bandEnd = 0;
  {
    // The table lock is needed to read each window's extended style. It is taken after the tree
    // mutex, as everywhere else.
    std::lock_guard<std::mutex> tl(WindowTableMutex());
    for (HWND h : s.topOrder) {
      WindowRecord* r = FindWindowRecord(h);
      if (r && IsTopMost(*r)) ++bandEnd;
    }
    if (!topMost) {
      bandStart = bandEnd;
      bandEnd = s.topOrder.size();
    }
  }
  size_t at = bandStart;
  if (after == HWND_BOTTOM) at = bandEnd;
  s.topOrder.insert(s.topOrder.begin() + static_cast<std::ptrdiff_t>(at), hwnd);
}

// ---- Invalidation ------------------------------------------------------------------------------

// Moves on whenever a window may have come to need painting: an update area grew, or a window
// with one may have become visible. A thread that found nothing to paint keeps that answer until
// it moves, so an idle message loop does not walk the window tree at every retrieval.
std::atomic<std::uint64_t> g_paintEpoch{0};
// Increments the epoch so that every thread's cached "nothing to paint" answer from ProvidePaint
// becomes stale.
void PaintMayBeNeeded() { g_paintEpoch.fetch_add(1, std::memory_order_acq_rel); }

// The product is taken in long, and an empty rectangle counts as zero.
long AreaOf(const RECT& r) {
  return IsEmpty(r) ? 0 : static_cast<long>(r.right - r.left) * (r.bottom - r.top);
}

// Whether the rectangle around `a` and `b` holds more than the two together: pixels nobody asked for.
bool UnionAddsSurplus(const RECT& a, const RECT& b) {
  // Compares the bounding box with the true covered area, a + b − overlap. {0,0,10,10} and
  // {20,0,30,10} give 300 > 200, so there is surplus. {0,0,10,10} and {5,0,15,10} give 150 = 150,
  // so there is none.
  return AreaOf(Union(a, b)) > AreaOf(a) + AreaOf(b) - AreaOf(Intersect(a, b));
}

// Under the table lock: adds `rect` (client coordinates) to the window's update region and, unless
// it clips its children, to theirs.
//
// The update region is one rectangle, and a paint covers all of it. So when two areas grow it
// over pixels neither asked for:
// - the children there are painted over as well, so they are invalidated for the whole
//   rectangle, even where the caller asked for no children;
// - a child draws there too, and a transparent one (a label) would draw over its own old
//   picture, so its parent repaints the background there first.
void InvalidateLocked(HWND hwnd, const RECT& rect, bool erase, bool children) {
  WindowRecord* r = FindWindowRecord(hwnd);
  if (!r) return;
  // Only the part inside the client area is recorded. An area wholly outside changes nothing and
  // does not bump the epoch.
  const RECT area = Intersect(rect, ClientRectOf(*r));
  if (IsEmpty(area)) return;
  PaintMayBeNeeded();
  const RECT before = r->update;
  // The surplus is measured against the old update rectangle, before it grows.
  const bool surplus = UnionAddsSurplus(before, area);
  r->update = Union(before, area);
  r->updateErase = r->updateErase || erase;
  // The parent gets the child's whole new update rectangle in its own client coordinates: the
  // child's position plus its frame.
  if (surplus && IsChild(*r)) {
    const int f = FrameOf(*r);
    InvalidateLocked(r->parent, Offset(r->update, r->rect.left + f, r->rect.top + f), false, false);
  }
  // Without surplus, the children are left alone unless the caller asked for them. WS_CLIPCHILDREN
  // always keeps them out.
  if ((!children && !surplus) || (r->style & WS_CLIPCHILDREN)) return;
  // The whole update rectangle is spread, not just the new area, because the paint covers all of
  // it.
  const RECT spread = r->update;
  for (HWND c : r->children) {
    WindowRecord* cr = FindWindowRecord(c);
    if (!cr || !(cr->style & WS_VISIBLE)) continue;
    const int f = FrameOf(*cr);
    // Converted to the child's client coordinates, and the parent's accumulated erase flag is
    // passed down. Hidden children are skipped.
    InvalidateLocked(c, Offset(spread, -cr->rect.left - f, -cr->rect.top - f), r->updateErase, true);
  }
}

// The increment of validations is what PaintNow checks to see that a handler validated.
void ValidateLocked(HWND hwnd, bool children) {
  WindowRecord* r = FindWindowRecord(hwnd);
  if (!r) return;
  r->update = Empty();
  r->updateErase = false;
  ++r->validations;
  if (children)
    for (HWND c : r->children) ValidateLocked(c, true);
}

// A null rectangle means the whole client area. The window's thread is woken after the lock is
// released, so that its loop can find the paint.
void Invalidate(HWND hwnd, const RECT* rect, bool erase, bool children = true) {
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return;
    InvalidateLocked(hwnd, rect ? *rect : ClientRectOf(*r), erase, children);
  }
  WakeWindowThread(hwnd);
}

// The parent's area under a window (it shows through when the window moves or hides).
void InvalidateUnder(HWND hwnd) {
  HWND parent = nullptr;
  RECT area{};
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r || !IsChild(*r) || !(r->style & WS_VISIBLE)) return;
    parent = r->parent;
    area = r->rect;
  }
  Invalidate(parent, &area, true);
}

// Depth-first, parents first: the first window needing paint in the subtree of `hwnd`.
HWND FindPaintLocked(HWND hwnd) {
  WindowRecord* r = FindWindowRecord(hwnd);
  if (!r || !(r->style & WS_VISIBLE)) return nullptr;
  if (!IsEmpty(r->update)) return hwnd;
  // Bottom sibling first, so that a higher sibling paints over a lower one.
  for (auto it = r->children.rbegin(); it != r->children.rend(); ++it)
    if (HWND h = FindPaintLocked(*it)) return h;
  return nullptr;
}

// With a filter, only that window is offered, not its children, and only when it belongs to the
// calling thread and is visible.
HWND ProvidePaint(HWND filter) {
  if (filter) {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(filter);
    return r && OnCallingThread(*r) && VisibleLocked(r) && !IsEmpty(r->update) ? filter : nullptr;
  }
  // Per thread: the epoch at which a full walk last found nothing. The epoch counter starts at
  // zero, so the initial all-ones value does not match.
  thread_local std::uint64_t nothingAt = ~std::uint64_t{0};  // the epoch that found nothing
  const std::uint64_t epoch = g_paintEpoch.load(std::memory_order_acquire);
  if (epoch == nothingAt) return nullptr;
  // Copied before the table lock is taken, because TopLevelWindows takes the tree mutex and that
  // must not be taken after the table mutex.
  std::vector<HWND> tops = TopLevelWindows();
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  // Reversed, so the bottom top-level window comes first.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    WindowRecord* r = FindWindowRecord(*it);
    if (!r || !OnCallingThread(*r) || !VisibleLocked(r)) continue;
    if (HWND h = FindPaintLocked(*it)) return h;
  }
  // Stores the epoch read before the walk. A bump during the walk leaves the counter past this
  // value, so the next call walks again.
  nothingAt = epoch;
  return nullptr;
}

// The window PaintNow starts from: the highest ancestor with a paint pending, else `hwnd`. A
// window painted before such an ancestor would be painted over by it a moment later.
HWND PaintRootLocked(HWND hwnd) {
  // Keeps climbing past ancestors that have no paint pending. For a chain A > B > C where A and C
  // both have one, starting from C returns A.
  HWND root = hwnd;
  for (WindowRecord* r = FindWindowRecord(hwnd); r && IsChild(*r);) {
    WindowRecord* parent = FindWindowRecord(r->parent);
    if (parent && !IsEmpty(parent->update)) root = r->parent;
    r = parent;
  }
  return root;
}

// Paints `hwnd` and the windows below it that need it, parents first, by direct calls; an
// ancestor's pending paint comes first.
void PaintNow(HWND hwnd) {
  // The guard bounds the loop at 10000 paints.
  for (int guard = 0; guard < 10000; ++guard) {
    HWND next = nullptr;
    {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      // Asked anew each time: a paint may invalidate an ancestor (a control resizing itself).
      const HWND root = PaintRootLocked(hwnd);
      WindowRecord* r = FindWindowRecord(root);
      if (!r || !VisibleLocked(r)) return;
      next = FindPaintLocked(root);
    }
    if (!next) return;
    unsigned before = 0;
    {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      // Read before the paint so that a validation made by the handler can be detected afterwards.
      if (WindowRecord* r = FindWindowRecord(next)) before = r->validations;
    }
    // A direct call, not posted: the paint happens before PaintNow returns.
    CallWindow(next, WM_PAINT, 0, 0);
    // A handler that neither painted nor validated would come back forever. One that painted
    // and was invalidated again meanwhile (a control resizing itself on its first paint) keeps
    // the new update area.
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    // Validates only this window, not its children, which stay pending for the next round of the
    // loop.
    if (WindowRecord* r = FindWindowRecord(next); r && r->validations == before) ValidateLocked(next, false);
  }
}

// Built once, on the first window's creation, through the function-local static in
// OnWindowCreated.
struct PaintProviderInstaller {
  PaintProviderInstaller() {
    SetPaintProvider(&ProvidePaint);
    InstallWindowDCProvider();
  }
};

// ---- Geometry changes --------------------------------------------------------------------------

void NotifyTopLevel(HWND hwnd) {
  // The display hears only about top-level windows.
  bool top = false;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    top = r && !IsChild(*r);
  }
  if (top) Display().TopLevelChanged(hwnd);
}

// Sets a new rectangle (parent client or screen coordinates) and sends WM_MOVE / WM_SIZE.
void SetRect(HWND hwnd, const RECT& rect, bool repaint) {
  // `rect` is in parent client coordinates for a child and in screen coordinates for a top-level
  // window.
  RECT old{};
  bool child = false, visible = false;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return;
    old = r->rect;
    child = IsChild(*r);
    visible = (r->style & WS_VISIBLE) != 0;
  }
  // An identical rectangle sends no messages and repaints nothing.
  if (std::memcmp(&old, &rect, sizeof rect) == 0) return;
  // Must run before the new rectangle is stored: InvalidateUnder reads the old one.
  if (child && visible && repaint) InvalidateUnder(hwnd);
  bool resized = false;
  RECT client{};
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return;
    r->rect = rect;
    // Only a change of width or height counts as a resize; a pure move does not.
    resized = (rect.right - rect.left) != (old.right - old.left) ||
              (rect.bottom - rect.top) != (old.bottom - old.top);
    client = ClientRectOf(*r);
  }
  // A top-level window that only moves keeps its picture, which is its own; a child's is part of
  // its parent's, drawn again where the child now stands.
  if (resized || (repaint && child)) Invalidate(hwnd, nullptr, true);
  if (!child) NotifyTopLevel(hwnd);
  if (rect.left != old.left || rect.top != old.top) {
    POINT origin{};
    {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* r = FindWindowRecord(hwnd);
      if (!r) return;
      // WM_MOVE carries the client origin: a child at (10,20) with a client edge reports (12,22).
      // Each coordinate is cut to 16 bits.
      origin = POINT{r->rect.left + FrameOf(*r), r->rect.top + FrameOf(*r)};
    }
    ::SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  }
  if (resized) {
    UINT type = SIZE_RESTORED;
    {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      // A maximized window reports SIZE_MAXIMIZED; every other resize reports SIZE_RESTORED.
      if (WindowRecord* r = FindWindowRecord(hwnd); r && r->maximized) type = SIZE_MAXIMIZED;
    }
    ::SendMessage(hwnd, WM_SIZE, type,
                  MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
}

// HWND_TOPMOST and HWND_NOTOPMOST change the top-most flag only for top-level windows. For a child
// they act as HWND_TOP.
void Restack(HWND hwnd, HWND after) {
  HWND parent = nullptr;
  bool topMost = false;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return;
    if (IsChild(*r)) {
      parent = r->parent;
    } else {
      if (after == HWND_TOPMOST) r->exStyle |= WS_EX_TOPMOST;
      if (after == HWND_NOTOPMOST) r->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
      topMost = IsTopMost(*r);
    }
  }
  if (!parent) {
    // Anything but HWND_BOTTOM goes to the top of the window's band.
    PlaceInTopOrder(hwnd, topMost, after == HWND_BOTTOM ? HWND_BOTTOM : HWND_TOP);
    Display().TopLevelChanged(hwnd);
    return;
  }
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* p = FindWindowRecord(parent);
    if (!p) return;
    std::erase(p->children, hwnd);
    // Children are stored top first. After a named sibling, the window goes just below it. A
    // sibling that is not found puts it at the top.
    auto at = p->children.begin();
    if (after == HWND_BOTTOM) {
      at = p->children.end();
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
      auto it = std::find(p->children.begin(), p->children.end(), after);
      at = it == p->children.end() ? p->children.begin() : it + 1;
    }
    p->children.insert(at, hwnd);
  }
  Invalidate(hwnd, nullptr, true);
}

// ---- Focus -------------------------------------------------------------------------------------

bool ContainsLocked(HWND ancestor, HWND h) {
  for (WindowRecord* r = FindWindowRecord(h); r;) {
    if (h == ancestor) return true;
    if (!IsChild(*r)) return false;
    h = r->parent;
    r = FindWindowRecord(h);
  }
  return false;
}

// Only top-level windows have an owner here; a child gives null.
HWND OwnerOf(HWND hwnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hwnd);
  return r && !IsChild(*r) ? r->owner : nullptr;
}

// Null for an unknown handle, unlike TopLevelOfLocked, which returns the handle itself.
HWND TopLevelOf(HWND h) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  return FindWindowRecord(h) ? TopLevelOfLocked(h) : nullptr;
}

}  // namespace

// ---- Hooks from CWnd ---------------------------------------------------------------------------

void OnWindowCreated(HWND hwnd) {
  static PaintProviderInstaller installer;
  // `child` starts true so that a missing record skips the top-order insertion.
  bool child = true, topMost = false, visible = false;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return;
    child = IsChild(*r);
    topMost = IsTopMost(*r);
    visible = (r->style & WS_VISIBLE) != 0;
  }
  // A new top-level window goes to the top of its band, whether or not it is visible.
  if (!child) PlaceInTopOrder(hwnd, topMost, HWND_TOP);
  if (visible) {
    Invalidate(hwnd, nullptr, true);
    if (!child) Display().TopLevelChanged(hwnd);
  }
}

// The parent's area is invalidated first, while the record still exists. The owner is also read
// now, before the record goes.
void OnWindowDestroying(HWND hwnd) {
  InvalidateUnder(hwnd);
  TreeState& s = State();
  HWND owner = OwnerOf(hwnd);
  bool hadFocus = false;
  {
    std::lock_guard<std::mutex> lk(s.m);
    std::lock_guard<std::mutex> tl(WindowTableMutex());
    // Focus and capture are cleared when they lie anywhere in the dying subtree. Activation is
    // cleared only for this exact window.
    if (s.focus && ContainsLocked(hwnd, s.focus)) {
      s.focus = nullptr;
      hadFocus = true;
    }
    if (s.capture && ContainsLocked(hwnd, s.capture)) s.capture = nullptr;
    if (s.active == hwnd) s.active = nullptr;
  }
  ForgetTracking(hwnd);
  // A top-level window that goes away hands the focus back to its owner.
  if (hadFocus && owner && ::IsWindow(owner)) ::SetFocus(owner);
}

// Removed from the order after destruction, so TopLevelWindows no longer lists it.
void OnWindowDestroyed(HWND hwnd) {
  {
    TreeState& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    std::erase(s.topOrder, hwnd);
  }
  Display().TopLevelDestroyed(hwnd);
}

// Returns the previous visibility. Minimize commands go through WM_SYSCOMMAND, so a window
// procedure can intercept them; DefaultProc then calls Minimize.
BOOL ShowWindowImpl(HWND hwnd, int nCmdShow, UINT status) {
  if (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE) {
    const BOOL was = ::IsWindowVisible(hwnd);
    ::SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return was;
  }
  if (nCmdShow == SW_MAXIMIZE) {
    const BOOL was = ::IsWindowVisible(hwnd);
    // Shown first, so that a hidden window becomes visible before it is maximized.
    ShowWindowImpl(hwnd, SW_SHOW);
    ::SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return was;
  }
  const bool show = nCmdShow != SW_HIDE;
  bool wasVisible = false, child = false;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return FALSE;
    wasVisible = (r->style & WS_VISIBLE) != 0;
    child = IsChild(*r);
  }
  // No change of visibility. SW_RESTORE still restores a minimized window that is already visible.
  if (wasVisible == show) {
    if (nCmdShow == SW_RESTORE && IsIconic(hwnd)) ::SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    return wasVisible ? TRUE : FALSE;
  }
  // Must come before WS_VISIBLE is cleared, because InvalidateUnder skips hidden windows.
  if (!show) InvalidateUnder(hwnd);
  ::SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, static_cast<LPARAM>(status));
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r) return wasVisible ? TRUE : FALSE;
    if (show) {
      PaintMayBeNeeded();
      r->style |= WS_VISIBLE;
      // Remembered on the record for the display: SW_SHOWNA and SW_SHOWNOACTIVATE show without
      // activating.
      r->activateOnShow = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
    } else {
      r->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
  }
  if (show) {
    Invalidate(hwnd, nullptr, true);
    // Only an activating show of a top-level window raises it to the top of its band.
    if (!child && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE) {
      bool topMost = false;
      {
        std::lock_guard<std::mutex> lk(WindowTableMutex());
        if (WindowRecord* r = FindWindowRecord(hwnd)) topMost = IsTopMost(*r);
      }
      PlaceInTopOrder(hwnd, topMost, HWND_TOP);
    }
  } else {
    // A hidden top-level window that held the focus gives it back to its owner.
    TreeState& s = State();
    bool hadFocus = false;
    {
      std::lock_guard<std::mutex> lk(s.m);
      std::lock_guard<std::mutex> tl(WindowTableMutex());
      // Only a top-level window hands back the focus, and only to a visible owner.
      hadFocus = !child && s.focus && ContainsLocked(hwnd, s.focus);
    }
    if (hadFocus) {
      if (HWND owner = OwnerOf(hwnd); owner && ::IsWindowVisible(owner)) ::SetFocus(owner);
    }
  }
  if (!child) Display().TopLevelChanged(hwnd);
  return wasVisible ? TRUE : FALSE;
}

namespace {

// Only for top-level windows, and a second call does nothing. The WM_SIZE sent at the end carries
// SIZE_MINIMIZED and a zero size.
void Minimize(HWND hwnd) {
  std::vector<HWND> owned;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r || IsChild(*r) || r->minimized) return;
    r->minimized = true;
    owned = r->owned;
  }
  // Visible pop-ups go with their owner and come back with it.
  std::vector<HWND> hidden;
  // Hidden with SW_PARENTCLOSING and remembered on the owner, so that Restore can show exactly
  // these again.
  for (HWND h : owned) {
    if (!::IsWindowVisible(h)) continue;
    ShowWindowImpl(h, SW_HIDE, SW_PARENTCLOSING);
    hidden.push_back(h);
  }
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    if (WindowRecord* r = FindWindowRecord(hwnd)) r->hiddenWithOwner = hidden;
  }
  Display().TopLevelChanged(hwnd);
  ::SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

// Restoring a minimized window keeps it maximized if it was. Only a maximized window that is not
// minimized goes back to its saved rectangle.
void Restore(HWND hwnd) {
  bool wasMin = false, wasMax = false;
  RECT restore{};
  std::vector<HWND> hidden;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r || IsChild(*r)) return;
    wasMin = r->minimized;
    wasMax = r->maximized && !wasMin;
    r->minimized = false;
    PaintMayBeNeeded();
    if (wasMax) r->maximized = false;
    restore = r->restoreRect;
    // The swap takes the list and leaves the record's list empty.
    hidden.swap(r->hiddenWithOwner);
  }
  if (wasMin) {
    Invalidate(hwnd, nullptr, true);
    Display().TopLevelChanged(hwnd);
    for (HWND h : hidden)
      if (::IsWindow(h)) ShowWindowImpl(h, SW_SHOWNA, SW_PARENTOPENING);
    RECT client{};
    bool max = false;
    {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      if (WindowRecord* r = FindWindowRecord(hwnd)) {
        client = ClientRectOf(*r);
        max = r->maximized;
      }
    }
    ::SendMessage(hwnd, WM_SIZE, max ? SIZE_MAXIMIZED : SIZE_RESTORED,
                  MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    return;
  }
  if (wasMax) SetRect(hwnd, restore, true);
}

// Clears minimized first. A window that is already maximized returns here without any message.
void Maximize(HWND hwnd) {
  RECT current{};
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hwnd);
    if (!r || IsChild(*r)) return;
    if (r->minimized) r->minimized = false;
    PaintMayBeNeeded();
    if (r->maximized) return;
    // Saved so that Restore can return to this rectangle.
    r->restoreRect = r->rect;
    r->maximized = true;
    current = r->rect;
  }
  // The work area of the window's own monitor: the desktop's may span several.
  const RECT work = WindowWorkArea(hwnd);
  // SetRect would send nothing for an unchanged rectangle, so WM_SIZE is sent directly. The size
  // is the work area's width and height.
  if (std::memcmp(&current, &work, sizeof work) == 0) {
    ::SendMessage(
        hwnd, WM_SIZE, SIZE_MAXIMIZED,
        MAKELPARAM(static_cast<WORD>(work.right - work.left), static_cast<WORD>(work.bottom - work.top)));
    return;
  }
  SetRect(hwnd, work, true);
}

}  // namespace

// Returns true when it handled the message and wrote the result; false leaves the message
// unhandled.
bool DefaultProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const HWND hwnd = wnd->m_hWnd;
  *result = 0;
  switch (message) {
    case WM_PAINT:
      DefaultPaint(wnd);
      return true;
    case WM_ERASEBKGND:
      *result = EraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
      return true;
    case WM_SETCURSOR: {
      // A parent may decide for its children first.
      HWND parent = nullptr;
      CString className;
      {
        std::lock_guard<std::mutex> lk(WindowTableMutex());
        WindowRecord* r = FindWindowRecord(hwnd);
        if (!r) return true;
        if (IsChild(*r)) parent = r->parent;
        className = r->className;
      }
      // A parent that returns nonzero decides the cursor, and the child's class cursor is not set.
      if (parent && ::SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
        *result = TRUE;
        return true;
      }
      // The hit-test code is in the low word of lParam. The cast to short keeps negative codes
      // such as HTERROR negative. Only the client area gets the class cursor.
      if (static_cast<short>(LOWORD(lParam)) == HTCLIENT) {
        const WindowClassInfo info = FindWindowClass(className.GetString());
        if (info.cursor) ::SetCursor(info.cursor);
      }
      return true;
    }
    case WM_SETTEXT: {
      bool top = false;
      {
        std::lock_guard<std::mutex> lk(WindowTableMutex());
        WindowRecord* r = FindWindowRecord(hwnd);
        if (!r) return true;
        // A null text becomes the empty string.
        r->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
        top = !IsChild(*r);
      }
      if (top) Display().TopLevelChanged(hwnd);
      *result = TRUE;
      return true;
    }
    case WM_SETFONT: {
      {
        std::lock_guard<std::mutex> lk(WindowTableMutex());
        if (WindowRecord* r = FindWindowRecord(hwnd)) r->font = reinterpret_cast<HFONT>(wParam);
      }
      // The low word of lParam asks for a redraw.
      if (LOWORD(lParam)) Invalidate(hwnd, nullptr, true);
      return true;
    }
    case WM_GETFONT: {
      std::lock_guard<std::mutex> lk(WindowTableMutex());
      WindowRecord* r = FindWindowRecord(hwnd);
      *result = r ? reinterpret_cast<LRESULT>(r->font) : 0;
      return true;
    }
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before matching.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          Minimize(hwnd);
          return true;
        case SC_MAXIMIZE:
          Maximize(hwnd);
          return true;
        case SC_RESTORE:
          Restore(hwnd);
          return true;
        case SC_KEYMENU:
          // lParam ' ' is the space key pressed with the menu key.
          if (lParam == ' ') OpenSystemMenu(TopLevelOf(hwnd), nullptr);
          return true;
        default:
          return false;
      }
    case WM_SYSKEYDOWN:
      if (wParam == VK_SPACE) {
        OpenSystemMenu(TopLevelOf(hwnd), nullptr);
        return true;
      }
      return false;
    case WM_RBUTTONUP: {
      // Frameless windows draw their own title strip at the top; a right click there opens the
      // system menu as a click on a caption would.
      DWORD style = 0;
      bool child = true;
      {
        std::lock_guard<std::mutex> lk(WindowTableMutex());
        if (WindowRecord* r = FindWindowRecord(hwnd)) {
          style = r->style;
          child = IsChild(*r);
        }
      }
      // WS_CAPTION is two bits, so a window with only WS_BORDER still counts as frameless. The y
      // coordinate is client-relative, so the strip is the first kTitleStripHeight rows.
      if (!child && (style & WS_SYSMENU) && (style & WS_CAPTION) != WS_CAPTION &&
          GET_Y_LPARAM(lParam) < kTitleStripHeight) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(hwnd, &pt);
        OpenSystemMenu(hwnd, &pt);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// A copy, top child first; empty for an unknown parent.
std::vector<HWND> ChildWindows(HWND parent) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(parent);
  return r ? r->children : std::vector<HWND>{};
}

std::vector<HWND> TopLevelWindows() {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  return s.topOrder;
}

// Returns the accumulated dirty area and clears it, so each area is handed out once. An unknown
// window gives an empty rectangle.
RECT TakeDirtyRect(HWND topLevel) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(topLevel);
  if (!r) return Empty();
  RECT d = r->dirty;
  r->dirty = Empty();
  return d;
}

// Dirty areas accumulate as one bounding rectangle. The display is told after the lock is
// released.
void MarkDirty(HWND topLevel, const RECT& surfaceRect) {
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(topLevel);
    if (!r) return;
    r->dirty = Union(r->dirty, surfaceRect);
  }
  Display().SurfaceChanged(topLevel);
}

// Positions are relative to the top-level window's client origin. A bordered child at (10,20)
// gives origin (11,21) and, with a 98x48 client, visible {11,21,109,69}. With wholeWindow it gives
// (10,20) and {10,20,110,70}. The visible area is then clipped by every ancestor's client area.
BOOL ClientPlacement(HWND hwnd, bool wholeWindow, POINT* origin, RECT* visible, HWND* topLevel) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hwnd);
  if (!r) return FALSE;
  const HWND top = TopLevelOfLocked(hwnd);
  WindowRecord* tr = FindWindowRecord(top);
  const POINT topOrigin = ClientOriginLocked(tr);
  POINT o = ClientOriginLocked(r);
  o.x -= topOrigin.x;
  o.y -= topOrigin.y;
  RECT vis = Offset(ClientRectOf(*r), o.x, o.y);
  if (wholeWindow) {
    const int f = FrameOf(*r);
    o.x -= f;
    o.y -= f;
    vis = RECT{o.x, o.y, o.x + (r->rect.right - r->rect.left), o.y + (r->rect.bottom - r->rect.top)};
  }
  // Clipped by every ancestor's client area.
  for (WindowRecord* a = r; a && IsChild(*a);) {
    WindowRecord* p = FindWindowRecord(a->parent);
    if (!p) break;
    POINT po = ClientOriginLocked(p);
    vis = Intersect(vis, Offset(ClientRectOf(*p), po.x - topOrigin.x, po.y - topOrigin.y));
    a = p;
  }
  if (origin) *origin = o;
  if (visible) *visible = vis;
  if (topLevel) *topLevel = top;
  return TRUE;
}

// ---- Update regions, for painting --------------------------------------------------------------

bool TakeUpdate(HWND hwnd, RECT* paint, bool* erase) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hwnd);
  if (!r) return false;
  *paint = r->update;
  *erase = r->updateErase;
  r->update = Empty();
  r->updateErase = false;
  ++r->validations;
  return true;
}

// ---- Input routing helpers (input.cpp) ---------------------------------------------------------

HWND HitTest(POINT screen, bool applyEnable) {
  std::vector<HWND> tops = TopLevelWindows();
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  for (HWND top : tops) {
    WindowRecord* tr = FindWindowRecord(top);
    if (!tr || !(tr->style & WS_VISIBLE) || tr->minimized || !Contains(tr->rect, screen)) continue;
    // Descend to the deepest child under the point that does not let the mouse through.
    HWND hit = top;
    std::vector<HWND> chain{top};
    for (;;) {
      WindowRecord* r = FindWindowRecord(hit);
      const POINT o = ClientOriginLocked(r);
      const POINT local{screen.x - o.x, screen.y - o.y};
      // A point on a window's frame stops the descent at that window.
      if (!Contains(ClientRectOf(*r), local)) break;
      HWND next = nullptr;
      for (HWND c : r->children) {
        WindowRecord* cr = FindWindowRecord(c);
        if (!cr || !(cr->style & WS_VISIBLE) || !Contains(cr->rect, local)) continue;
        // Statics without SS_NOTIFY, group boxes and WS_EX_TRANSPARENT windows let the mouse
        // through to what lies beneath.
        if (IsClass(cr->className, "Static") && !(cr->style & SS_NOTIFY)) continue;
        if (IsClass(cr->className, "Button") && (cr->style & BS_TYPEMASK) == BS_GROUPBOX) continue;
        if (cr->exStyle & WS_EX_TRANSPARENT) continue;
        next = c;
        break;
      }
      if (!next) break;
      hit = next;
      chain.push_back(next);
    }
    if (!applyEnable) return hit;
    // A disabled window and everything in it pass the mouse to the disabled window's parent; a
    // disabled top-level window takes none, but for a live control in it (KeepLiveWhileHeld).
    const bool live = FindWindowRecord(hit)->liveWhileHeld;
    bool throughDisabledTop = false;
    for (size_t i = 0; i < chain.size(); ++i) {
      WindowRecord* r = FindWindowRecord(chain[i]);
      if (!(r->style & WS_DISABLED)) continue;
      if (i == 0 && live) {
        throughDisabledTop = true;
        continue;
      }
      // For a chain [Top, Panel, Button] with Panel disabled, the result is Top. A disabled
      // top-level window gives null. After passing a disabled top-level window for a live control,
      // any disabled window below also gives null.
      return i == 0 || throughDisabledTop ? HWND(nullptr) : chain[i - 1];
    }
    return hit;
  }
  return nullptr;
}

// Whether a window may take input now: it and its ancestors are enabled.
bool TakesInput(HWND hwnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  for (WindowRecord* r = FindWindowRecord(hwnd); r;) {
    if (r->style & WS_DISABLED) return false;
    if (!IsChild(*r)) return true;
    r = FindWindowRecord(r->parent);
  }
  return false;
}

void SetCursorPosInternal(POINT p) {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  s.cursorPos = p;
}

int FrameWidth(HWND hwnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hwnd);
  return r ? FrameOf(*r) : 0;
}

// Standard cursor handles are the IDC_ ids cast to a handle. Any other handle gives None, meaning
// a cursor the program made itself.
CursorShape ShapeOfCursor(HCURSOR cursor) {
  switch (reinterpret_cast<UINT_PTR>(cursor)) {
    case 32512:
      return CursorShape::Arrow;
    case 32513:
      return CursorShape::IBeam;
    case 32514:
      return CursorShape::Wait;
    case 32515:
      return CursorShape::Cross;
    case 32646:
      return CursorShape::SizeAll;
    case 32648:
      return CursorShape::No;
    case 32649:
      return CursorShape::Hand;
    default:
      return CursorShape::None;
  }
}

// A second registration of the same id replaces the handle stored in the map.
void RegisterCursorOutline(UINT id, IconOutline outline) {
  HCURSOR cursor = MakeOutlineIcon(std::move(outline));
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  s.outlineCursors[id] = cursor;
}

}  // namespace zorbel::ui

using namespace zorbel;
using namespace zorbel::ui;

// ---- Handle-level API --------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return FALSE;
  // The screen rectangle is the client origin moved out by the frame, with the window's own size.
  const POINT o = ClientOriginLocked(r);
  const int f = FrameOf(*r);
  *lpRect = RECT{o.x - f, o.y - f, o.x - f + (r->rect.right - r->rect.left),
                 o.y - f + (r->rect.bottom - r->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return FALSE;
  *lpRect = ClientRectOf(*r);
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return FALSE;
  const POINT o = ClientOriginLocked(r);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return FALSE;
  const POINT o = ClientOriginLocked(r);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

// A null handle stands for the screen. Returns the x offset in the low word and the y offset in
// the high word, each cut to 16 bits.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from{0, 0}, to{0, 0};
  if (hWndFrom) ClientToScreen(hWndFrom, &from);
  if (hWndTo) ClientToScreen(hWndTo, &to);
  const int dx = from.x - to.x, dy = from.y - to.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  if (!IsWindow(hWnd)) return FALSE;
  // Negative sizes are clamped to zero.
  SetRect(hWnd, RECT{x, y, x + std::max(0, nWidth), y + std::max(0, nHeight)}, bRepaint != FALSE);
  return TRUE;
}

// The steps run in a fixed order: restack, then set the rectangle, then show or hide, then report
// a frame change. SWP_NOMOVE keeps the position and SWP_NOSIZE keeps the size.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  RECT rect{};
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    WindowRecord* r = FindWindowRecord(hWnd);
    if (!r) return FALSE;
    rect = r->rect;
  }
  if (!(uFlags & SWP_NOMOVE)) {
    // A move keeps the current width and height.
    rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  }
  if (!(uFlags & SWP_NOSIZE)) {
    rect.right = rect.left + std::max(0, cx);
    rect.bottom = rect.top + std::max(0, cy);
  }
  if (!(uFlags & SWP_NOZORDER)) Restack(hWnd, hWndInsertAfter);
  SetRect(hWnd, rect, !(uFlags & SWP_NOREDRAW));
  if (uFlags & SWP_SHOWWINDOW) ShowWindowImpl(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (uFlags & SWP_HIDEWINDOW) ShowWindowImpl(hWnd, SW_HIDE);
  if (uFlags & SWP_FRAMECHANGED) NotifyTopLevel(hWnd);
  return TRUE;
}

BOOL IsIconic(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  return r && r->minimized;
}

BOOL IsZoomed(HWND hWnd) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  return r && r->maximized;
}

LONG GetWindowLong(HWND hWnd, int nIndex) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return 0;
  switch (nIndex) {
    case GWL_STYLE:
      return static_cast<LONG>(r->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(r->exStyle);
    case GWL_ID:
      return static_cast<LONG>(r->id);
    default:
      return 0;
  }
}

// A null string is sent as the empty string. WM_SETTEXT's default handling and NotifyTopLevel each
// tell the display about a top-level window.
BOOL SetWindowText(HWND hWnd, LPCTSTR lpString) {
  if (!IsWindow(hWnd)) return FALSE;
  ::SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : ""));
  NotifyTopLevel(hWnd);
  return TRUE;
}

// Disabled windows are applied, so the result is the window that would take the click.
HWND WindowFromPoint(POINT point) { return HitTest(point, true); }

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  if (!IsWindow(hWnd)) return FALSE;
  Invalidate(hWnd, lpRect, bErase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return FALSE;
  // The update area is one rectangle: validating part of it keeps what remains around it.
  if (!lpRect || (lpRect->left <= r->update.left && lpRect->top <= r->update.top &&
                  lpRect->right >= r->update.right && lpRect->bottom >= r->update.bottom)) {
    r->update = Empty();
    r->updateErase = false;
    ++r->validations;
  }
  return TRUE;
}

// The third argument is ignored. Returns whether any paint is pending.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  std::lock_guard<std::mutex> lk(WindowTableMutex());
  WindowRecord* r = FindWindowRecord(hWnd);
  if (!r) return FALSE;
  if (lpRect) *lpRect = r->update;
  return IsEmpty(r->update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  PaintNow(hWnd);
  // Painted pixels reach the screen at once, as they do where painting draws on the screen
  // itself: a caller that blocks next is seen as it painted.
  Display().PresentNow();
  return TRUE;
}

// Children are included unless RDW_NOCHILDREN is given without RDW_ALLCHILDREN. The region
// argument is ignored. Validation runs after invalidation when both flags are set.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags) {
  if (!IsWindow(hWnd)) return FALSE;
  const bool children = (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN);
  if (flags & RDW_INVALIDATE) Invalidate(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0, children);
  if (flags & RDW_VALIDATE) {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    ValidateLocked(hWnd, children);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(hWnd);
  return TRUE;
}

// A null handle clears the focus. Focusing the window that already has it sends nothing. Returns
// the previous focus.
HWND SetFocus(HWND hWnd) {
  TreeState& s = State();
  HWND old = nullptr;
  {
    std::lock_guard<std::mutex> lk(s.m);
    old = s.focus;
  }
  if (hWnd && !IsWindow(hWnd)) return nullptr;
  if (old == hWnd) return old;
  {
    std::lock_guard<std::mutex> lk(s.m);
    s.focus = hWnd;
    // TopLevelOf takes the table mutex while the tree mutex is held, which is the usual order.
    if (hWnd) s.active = TopLevelOf(hWnd);
  }
  // WM_KILLFOCUS goes out first. A handler that moves the focus elsewhere keeps WM_SETFOCUS from
  // reaching hWnd.
  if (old && IsWindow(old)) ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  bool still = false;
  {
    std::lock_guard<std::mutex> lk(s.m);
    still = s.focus == hWnd;
  }
  if (hWnd && still) {
    ::SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    Display().ActivateTopLevel(TopLevelOf(hWnd));
  }
  return old;
}

HWND GetFocus() {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  return s.focus && IsWindow(s.focus) ? s.focus : nullptr;
}

HWND GetActiveWindow() {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  return s.active && IsWindow(s.active) ? s.active : nullptr;
}

// The focus moves to the top-level window only when the current focus is not already inside it.
HWND SetActiveWindow(HWND hWnd) {
  HWND old = GetActiveWindow();
  HWND top = TopLevelOf(hWnd);
  if (!top) return old;
  HWND focus = GetFocus();
  bool inside = false;
  {
    std::lock_guard<std::mutex> lk(WindowTableMutex());
    inside = focus && ContainsLocked(top, focus);
  }
  if (!inside) ::SetFocus(top);
  {
    TreeState& s = State();
    std::lock_guard<std::mutex> lk(s.m);
    s.active = top;
  }
  return old;
}

// An invalid handle clears the capture. The display is told whether a capture is now held.
HWND SetCapture(HWND hWnd) {
  TreeState& s = State();
  HWND old = nullptr;
  {
    std::lock_guard<std::mutex> lk(s.m);
    old = s.capture;
    s.capture = IsWindow(hWnd) ? hWnd : nullptr;
  }
  Display().CaptureChanged(GetCapture() != nullptr);
  return old;
}

BOOL ReleaseCapture() {
  TreeState& s = State();
  {
    std::lock_guard<std::mutex> lk(s.m);
    s.capture = nullptr;
  }
  Display().CaptureChanged(false);
  return TRUE;
}

HWND GetCapture() {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  return s.capture && IsWindow(s.capture) ? s.capture : nullptr;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  *lpPoint = s.cursorPos;
  return TRUE;
}

// Ids above 0xFFFF are names, not numbers, and give null. A standard id is returned as its own
// handle. Any other id is looked up among the registered outlines.
HCURSOR LoadCursor(HINSTANCE, LPCTSTR lpCursorName) {
  const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpCursorName));
  if (id > 0xFFFF) return nullptr;  // cursors are known by number only
  if (HCURSOR standard = reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(id));
      ShapeOfCursor(standard) != CursorShape::None)
    return standard;
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  auto it = s.outlineCursors.find(id);
  return it == s.outlineCursors.end() ? nullptr : it->second;
}

// Setting the cursor that is already set makes no display call. If the program's own cursor has no
// image, the display gets the None shape.
HCURSOR SetCursor(HCURSOR hCursor) {
  TreeState& s = State();
  HCURSOR old = nullptr;
  {
    std::lock_guard<std::mutex> lk(s.m);
    old = s.cursor;
    if (old == hCursor) return old;
    s.cursor = hCursor;
  }
  // The program's own cursors are drawn at the scale the windows are shown at.
  if (IconImage image;
      ShapeOfCursor(hCursor) == CursorShape::None && GetIconImage(hCursor, &image, DrawingScale()))
    Display().SetCursorImage(hCursor, image);
  else
    Display().SetCursorShape(ShapeOfCursor(hCursor));
  return old;
}

HCURSOR GetCursor() {
  TreeState& s = State();
  std::lock_guard<std::mutex> lk(s.m);
  return s.cursor;
}

// Only SPI_GETWORKAREA is answered. It gives the desktop's work area, which may span several
// monitors, unlike WindowWorkArea.
BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT) {
  if (uiAction != SPI_GETWORKAREA || !pvParam) return FALSE;
  *static_cast<RECT*>(pvParam) = DesktopWorkArea();
  return TRUE;
}
