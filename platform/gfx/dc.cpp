/*
 * Implements the device context: a DCImpl holds the target surface, the selected objects and the
 * drawing state, and its address is the HDC handed out. Every live DCImpl sits in a registry, so a
 * handle is trusted only after LookupDC finds it there. Each drawing call opens a DrawScope, which
 * locks the target surface, snapshots its clip in surface coordinates and marks the surface dirty
 * on exit. Inside that scope, most shapes are written straight into the pixels by FillSurfaceRect
 * and ThinLine, while wide pens and arrows go through a cached Cairo context that Cairo() resets
 * on every use. SaveDC and RestoreDC copy the state and keep reference counts on the selected pen,
 * brush, font and bitmap balanced.
 */
#include "platform/gfx/dc.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <unordered_set>

#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/msgmap.h"

namespace zorbel {
namespace {

// Allocated and never deleted, so the mutex stays valid for any DCImpl destroyed during static
// destruction.
std::mutex& DCMutex() {
  static auto* m = new std::mutex();
  return *m;
}
// Every DCImpl alive now; read and written only under DCMutex.
std::unordered_set<DCImpl*>& DCRegistry() {
  static auto* r = new std::unordered_set<DCImpl*>();
  return *r;
}
// Set by SetWindowDCProvider and read by each window DC constructor; when it is null, those
// constructors leave the DC unattached.
std::atomic<WindowDCProvider*> g_provider{nullptr};

// Message handlers that take a CDC* find it through this lookup.
const bool g_dcLookupInstalled = (SetDcFromHandle(&CDC::FromHandle), true);

// Takes one reference per selected object, so a saved copy and the current state each hold their
// own references; UnrefState must be called once for each copy.
void RefState(const DCState& s) {
  gdi::Ref(s.pen);
  gdi::Ref(s.brush);
  gdi::Ref(s.font);
  gdi::Ref(s.bitmap);
}
void UnrefState(const DCState& s) {
  gdi::Unref(s.pen);
  gdi::Unref(s.brush);
  gdi::Unref(s.font);
  gdi::Unref(s.bitmap);
}

}  // namespace

// Registering here is what lets LookupDC accept this object's address as a handle.
DCImpl::DCImpl() {
  std::lock_guard<std::mutex> lock(DCMutex());
  DCRegistry().insert(this);
}

// The DC leaves the registry first, so LookupDC cannot return it while teardown runs; then the
// Cairo context, every saved state and the current state are released.
DCImpl::~DCImpl() {
  {
    std::lock_guard<std::mutex> lock(DCMutex());
    DCRegistry().erase(this);
  }
  DropCaches();
  for (const DCState& s : saved) UnrefState(s);
  UnrefState(st);
  // The wrapper made by FromHandle never owns this impl (its m_ownsImpl stays false), so
  // destroying it does not delete the impl a second time.
  if (temp) {
    temp->m_hDC = temp->m_hAttribDC = nullptr;
    temp.reset();
  }
}

// A handle is a DCImpl address; anything not in the registry, such as a deleted DC's handle, gives
// nullptr instead of being dereferenced.
DCImpl* LookupDC(HDC h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> lock(DCMutex());
  DCImpl* d = reinterpret_cast<DCImpl*>(h);
  return DCRegistry().count(d) ? d : nullptr;
}

// The result is in surface coordinates: the whole surface, cut to the window clip (attached DCs
// only), then to the state clip shifted by origin. Example: surface 100×50, surfaceClip
// (10,10,60,40), clip (0,0,20,20), origin (10,10) gives (10,10,30,30).
CRect DCImpl::SurfaceClip() const {
  Surface* s = Target();
  if (!s) return CRect();
  CRect r(0, 0, s->Width(), s->Height());
  if (!memory && !surfaceClip.IsRectEmpty()) r = r & surfaceClip;
  if (st.hasClip) {
    CRect c = st.clip;
    c.OffsetRect(origin.x, origin.y);
    r = r & c;
  }
  return r;
}

// Called whenever the target may change, so the next Cairo() builds a context on the current
// surface.
void DCImpl::DropCaches() {
  if (cr) cairo_destroy(cr);
  cr = nullptr;
}

// Hands back the cached context reset to a known state on every call: only the DC's clip, identity
// matrix, empty path, no antialiasing and OVER. A caller that changes antialiasing, as DrawArrow
// does, therefore needs no cleanup.
cairo_t* DCImpl::Cairo() {
  Surface* s = Target();
  if (!s) return nullptr;
  // Compare Cairo surfaces, not our wrappers: the context keeps its old target alive, so a new
  // surface can never share its address.
  if (cr && cairo_get_target(cr) != s->CairoSurface()) DropCaches();
  if (cr && cairo_status(cr) != CAIRO_STATUS_SUCCESS) DropCaches();  // never stay in an error state
  if (!cr) cr = cairo_create(s->CairoSurface());
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  ClipToPixels(cr, *s, SurfaceClip());
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  return cr;
}

// The clip rectangle is snapped to whole surface pixels with ToPixels and then divided by Scale to
// return to Cairo's units; at scale 2, pixel 6 becomes unit 3. Antialiasing is switched off only
// while clipping, so the edges are hard, and the caller's setting is then restored.
void ClipToPixels(cairo_t* cr, const Surface& s, const CRect& r) {
  const SurfaceRect p = s.ToPixels(r.left, r.top, r.right, r.bottom);
  const double k = 1 / s.Scale();
  const cairo_antialias_t aa = cairo_get_antialias(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, p.left * k, p.top * k, (p.right - p.left) * k, (p.bottom - p.top) * k);
  cairo_clip(cr);
  cairo_set_antialias(cr, aa);
}

// A DC with no target gives an empty scope that tests false, and callers return without drawing.
// The surface lock is held until the scope ends, the clip is read under it, and the surface is
// flushed before pixels are touched directly.
DrawScope::DrawScope(const DCImpl* dc) : m_s(dc ? dc->Target() : nullptr) {
  if (!m_s) return;
  m_lock = std::unique_lock<std::recursive_mutex>(m_s->Mutex());
  m_clip = dc->SurfaceClip();
  m_s->Flush();
}

// The surface is marked dirty on every exit, even when nothing was drawn.
DrawScope::~DrawScope() {
  if (m_s) m_s->MarkDirty();
}

void SetWindowDCProvider(WindowDCProvider* provider) { g_provider = provider; }
WindowDCProvider* GetWindowDCProvider() { return g_provider; }

}  // namespace zorbel

using namespace zorbel;
using zorbel::gdi::Kind;

namespace {

// Pixel writes with the DC's mix mode.
inline std::uint32_t Mix(int rop2, std::uint32_t pen, std::uint32_t dst) {
  // Copy mode skips the table. Otherwise rop2 is clamped to 1..16 and reduced by one; its four
  // bits choose which pen/destination combinations are set. Example: R2_XORPEN (7) gives 6, bits 2
  // and 4, so ~pen&dst | pen&~dst = pen^dst. Alpha is always forced opaque.
  if (rop2 == R2_COPYPEN) return pen;
  const unsigned table = static_cast<unsigned>(std::clamp(rop2, 1, 16) - 1);
  std::uint32_t r = 0;
  if (table & 1) r |= ~pen & ~dst;
  if (table & 2) r |= ~pen & dst;
  if (table & 4) r |= pen & ~dst;
  if (table & 8) r |= pen & dst;
  return r | 0xFF000000u;
}

// Fills a surface rectangle (already in surface coordinates) inside the clip: every pixel of the
// units it covers.
void FillSurfaceRect(const DrawScope& ds, CRect r, std::uint32_t px, int rop2 = R2_COPYPEN) {
  // One unit can cover several pixels when the surface is scaled, so the clipped rectangle is
  // converted with ToPixels and rows are stepped by StrideWords.
  r = r & ds.clip();
  if (r.IsRectEmpty()) return;
  Surface* s = ds.surface();
  const SurfaceRect p = s->ToPixels(r.left, r.top, r.right, r.bottom);
  std::uint32_t* base = s->Pixels();
  const int stride = s->StrideWords();
  for (int y = p.top; y < p.bottom; ++y) {
    std::uint32_t* row = base + y * stride;
    if (rop2 == R2_COPYPEN) {
      // The C library's wide fill stores whole vectors at a time, several times faster than a
      // loop of 32-bit stores over a plot-sized area.
      static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
      // Storing each 32-bit pixel as a wchar_t is valid only because of the size check above.
      std::wmemset(reinterpret_cast<wchar_t*>(row + p.left), static_cast<wchar_t>(px),
                   static_cast<size_t>(p.right - p.left));
    } else {
      for (int x = p.left; x < p.right; ++x) row[x] = Mix(rop2, px, row[x]);
    }
  }
}

// A single unit, still subject to the scope's clip.
inline void PutPixel(const DrawScope& ds, int x, int y, std::uint32_t px, int rop2) {
  FillSurfaceRect(ds, CRect(x, y, x + 1, y + 1), px, rop2);
}

// A one-pixel line in surface coordinates; the end point is drawn only when asked.
void ThinLine(const DrawScope& ds, int x0, int y0, int x1, int y1, std::uint32_t px, int rop2, bool withEnd) {
  // Horizontal and vertical lines, including zero-length ones, skip the stepping loop below.
  if (x0 == x1 || y0 == y1) {
    // Along a row or a column (grids, frames): the same pixels, filled as one rectangle.
    auto span = [withEnd](int from, int to, LONG* lo, LONG* hi) {
      *lo = from <= to ? from : to + (withEnd ? 0 : 1);
      *hi = from <= to ? to + (withEnd ? 1 : 0) : from + 1;
    };
    // span keeps the start and drops the end unless withEnd is set. From 2 to 5 it gives [2,5),
    // i.e. 2,3,4; from 5 to 2 it gives [3,6), i.e. 5,4,3.
    CRect r;
    if (y0 == y1) {
      span(x0, x1, &r.left, &r.right);
      r.top = y0, r.bottom = y0 + 1;
    } else {
      span(y0, y1, &r.top, &r.bottom);
      r.left = x0, r.right = x0 + 1;
    }
    FillSurfaceRect(ds, r, px, rop2);
    return;
  }
  // Integer line stepping with err = dx + dy, where dy is negative. Example (0,0)→(3,1): dx=3,
  // dy=-1, err=2, which plots (0,0), (1,0) and (2,1), then reaches (3,1) and plots it only with
  // withEnd.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  for (;;) {
    if (x == x1 && y == y1) {
      if (withEnd) PutPixel(ds, x, y, px, rop2);
      break;
    }
    PutPixel(ds, x, y, px, rop2);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The colour goes through ToPixel, so a monochrome surface gets the same mapping as direct pixel
// writes.
void SetSourceColor(cairo_t* cr, COLORREF c, bool mono) {
  const std::uint32_t p = ToPixel(c, mono);
  cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
}

CRect Normalized(int l, int t, int r, int b) {
  CRect rc(l, t, r, b);
  rc.NormalizeRect();
  return rc;
}

}  // namespace

// ---- construction ----

CDC::CDC() = default;

// A DC that borrows its impl, such as the FromHandle wrapper, leaves it alone.
CDC::~CDC() {
  if (m_ownsImpl) DeleteDC();
}

// A DC's owning CDC is returned when it has one. Otherwise a wrapper is made on the first call,
// kept in the impl, returned again on later calls and destroyed with the impl.
CDC* CDC::FromHandle(HDC h) {
  DCImpl* d = LookupDC(h);
  if (!d) return nullptr;
  if (d->owner) return d->owner;
  if (!d->temp) {
    d->temp = std::make_unique<CDC>();
    d->temp->m_hDC = d->temp->m_hAttribDC = h;
    d->temp->m_impl = d;
  }
  return d->temp.get();
}

namespace {
// The default objects are referenced just like selected ones, so the later UnrefState calls stay
// balanced. Only memory DCs start with a bitmap.
void InitState(DCImpl* d) {
  d->st.pen = static_cast<gdi::Pen*>(gdi::Stock(BLACK_PEN));
  d->st.brush = static_cast<gdi::Brush*>(gdi::Stock(WHITE_BRUSH));
  d->st.font = static_cast<gdi::Font*>(gdi::Stock(SYSTEM_FONT));
  d->st.bitmap = d->memory ? gdi::DefaultBitmap() : nullptr;
  RefState(d->st);
}
}  // namespace

// Fails on a CDC that already has a handle. The argument is not used, and the new DC has no
// surface until a bitmap gives it one.
BOOL CDC::CreateCompatibleDC(CDC*) {
  if (m_hDC) return FALSE;
  auto* d = new DCImpl();
  d->memory = true;
  InitState(d);
  d->owner = this;
  m_impl = d;
  m_ownsImpl = true;
  m_hDC = m_hAttribDC = reinterpret_cast<HDC>(d);
  return TRUE;
}

// Creates a non-memory impl if there is none, or retargets an existing one. The surface lock is
// held while the target changes. A memory DC gives up its selected bitmap here, because only
// memory DCs take bitmaps.
BOOL CDC::AttachSurface(std::shared_ptr<Surface> surface, POINT origin, const RECT& clip) {
  if (!surface) return FALSE;
  if (!m_impl) {
    auto* d = new DCImpl();
    InitState(d);
    d->owner = this;
    m_impl = d;
    m_ownsImpl = true;
    m_hDC = m_hAttribDC = reinterpret_cast<HDC>(d);
  }
  std::lock_guard<std::recursive_mutex> lock(surface->Mutex());
  m_impl->DropCaches();
  if (m_impl->memory) {
    gdi::Unref(m_impl->st.bitmap);
    m_impl->st.bitmap = nullptr;
    m_impl->memory = false;
  }
  m_impl->attached = std::move(surface);
  m_impl->origin = origin;
  m_impl->surfaceClip = clip;
  return TRUE;
}

// The fields are cleared before the delete, so this CDC never points at a freed impl; a CDC that
// does not own its impl is only detached.
BOOL CDC::DeleteDC() {
  if (!m_impl) return FALSE;
  DCImpl* d = m_impl;
  const bool owns = m_ownsImpl;
  m_impl = nullptr;
  m_ownsImpl = false;
  m_hDC = m_hAttribDC = nullptr;
  if (owns) {
    d->owner = nullptr;
    delete d;
  }
  return TRUE;
}

// Fails when there is no DC or no target.
BOOL CDC::SaveToPng(const char* path) const {
  std::shared_ptr<Surface> s = m_impl ? m_impl->TargetShared() : nullptr;
  return s && s->WritePng(path);
}

// ---- saved states ----

int CDC::SaveDC() {
  // Returns the 1-based depth, which RestoreDC accepts. The refs are taken for the copy now held
  // by the current state.
  if (!m_impl) return 0;
  m_impl->saved.push_back(m_impl->st);
  RefState(m_impl->st);
  return static_cast<int>(m_impl->saved.size());
}

// A positive n names the nth save; a negative one counts back from the newest. With 3 saves, -1
// restores the third and keeps 2; 1 restores the first and empties the stack. The restored entry's
// references pass to the current state unchanged, and the later entries are released.
BOOL CDC::RestoreDC(int savedDC) {
  if (!m_impl) return FALSE;
  auto& saved = m_impl->saved;
  const int n = static_cast<int>(saved.size());
  const int index = savedDC < 0 ? n + savedDC : savedDC - 1;  // -1 is the most recent
  if (index < 0 || index >= n) return FALSE;
  UnrefState(m_impl->st);
  m_impl->st = saved[static_cast<size_t>(index)];
  for (int i = index + 1; i < n; ++i) UnrefState(saved[static_cast<size_t>(i)]);
  saved.resize(static_cast<size_t>(index));
  return TRUE;
}

// ---- objects ----

HGDIOBJ CDC::SelectObject(HGDIOBJ h) {
  // An unknown handle returns null and changes nothing. The new object is referenced before the
  // old one is released, so reselecting the current object never frees it, and the old handle is
  // read before that release.
  if (!m_impl) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(gdi::Mutex());
  gdi::Object* o = gdi::Lookup(h);
  if (!o) return nullptr;
  DCState& st = m_impl->st;
  gdi::Object* old = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      old = st.pen;
      st.pen = static_cast<gdi::Pen*>(o);
      break;
    case Kind::Brush:
      old = st.brush;
      st.brush = static_cast<gdi::Brush*>(o);
      break;
    case Kind::Font:
      old = st.font;
      st.font = static_cast<gdi::Font*>(o);
      break;
    case Kind::Bitmap: {
      if (!m_impl->memory) return nullptr;  // only memory DCs take bitmaps
      old = st.bitmap;
      st.bitmap = static_cast<gdi::Bitmap*>(o);
      break;
    }
  }
  gdi::Ref(o);
  HGDIOBJ oldHandle = gdi::HandleOf(old);
  // The old object may go now if it was deleted while selected; its handle is then stale.
  gdi::Unref(old);
  return oldHandle;
}

// The object lock is recursive, so the inner SelectObject can take it again; the old handle is
// turned back into its wrapper under that same lock.
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  if (!pObject) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(gdi::Mutex());
  return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}
CPen* CDC::SelectObject(CPen* pPen) {
  return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen)));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
  return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}
CFont* CDC::SelectObject(CFont* pFont) {
  return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}

// Null when no DC exists or the pen has no wrapper registered.
CPen* CDC::GetCurrentPen() const {
  return m_impl ? static_cast<CPen*>(CGdiObject::FromHandle(gdi::HandleOf(m_impl->st.pen))) : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const {
  if (!m_impl || !m_impl->st.bitmap) return nullptr;
  return static_cast<CBitmap*>(CGdiObject::FromHandle(gdi::HandleOf(m_impl->st.bitmap)));
}

// ---- attributes ----

#define ZORBEL_DC_ATTR(Setter, Getter, Type, field, invalid) \
  Type CDC::Setter(Type v) {                                 \
    if (!m_impl) return invalid;                             \
    Type old = m_impl->st.field;                             \
    m_impl->st.field = v;                                    \
    return old;                                              \
  }                                                          \
  Type CDC::Getter() const { return m_impl ? m_impl->st.field : invalid; }

// Each setter stores the new value and returns the old one; with no DC, both setter and getter
// return the listed invalid value.
ZORBEL_DC_ATTR(SetTextColor, GetTextColor, COLORREF, text, CLR_INVALID)
ZORBEL_DC_ATTR(SetBkColor, GetBkColor, COLORREF, bk, CLR_INVALID)
ZORBEL_DC_ATTR(SetROP2, GetROP2, int, rop2, 0)
ZORBEL_DC_ATTR(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0)
ZORBEL_DC_ATTR(SetMapMode, GetMapMode, int, mapMode, 0)
#undef ZORBEL_DC_ATTR

int CDC::SetBkMode(int mode) {
  // Any other mode is refused with 0 and leaves the current mode unchanged.
  if (!m_impl || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = m_impl->st.bkMode;
  m_impl->st.bkMode = mode;
  return old;
}
int CDC::GetBkMode() const { return m_impl ? m_impl->st.bkMode : 0; }

// ---- mapping ----

CPoint CDC::SetWindowOrg(int x, int y) {
  if (!m_impl) return CPoint();
  CPoint old = m_impl->st.winOrg;
  m_impl->st.winOrg = CPoint(x, y);
  return old;
}
CPoint CDC::GetWindowOrg() const { return m_impl ? m_impl->st.winOrg : CPoint(); }
CPoint CDC::SetViewportOrg(int x, int y) {
  if (!m_impl) return CPoint();
  CPoint old = m_impl->st.vpOrg;
  m_impl->st.vpOrg = CPoint(x, y);
  return old;
}
CSize CDC::SetWindowExt(int cx, int cy) {
  if (!m_impl) return CSize();
  CSize old = m_impl->st.winExt;
  m_impl->st.winExt = CSize(cx, cy);
  return old;
}
// Without a DC the extents report 1×1 rather than an empty size.
CSize CDC::GetWindowExt() const { return m_impl ? m_impl->st.winExt : CSize(1, 1); }
CSize CDC::SetViewportExt(int cx, int cy) {
  if (!m_impl) return CSize();
  CSize old = m_impl->st.vpExt;
  m_impl->st.vpExt = CSize(cx, cy);
  return old;
}
CSize CDC::GetViewportExt() const { return m_impl ? m_impl->st.vpExt : CSize(1, 1); }

// Only the two origins enter this conversion; the extents do not. Example: window origin (100,0)
// and viewport origin (0,0) map logical (150,10) to (50,10).
void CDC::LPtoDP(LPPOINT points, int count) const {
  if (!m_impl || !points) return;
  const CPoint d = m_impl->st.vpOrg - m_impl->st.winOrg;
  for (int i = 0; i < count; ++i) points[i].x += d.x, points[i].y += d.y;
}
// A RECT is read as its two corner points, left-top then right-bottom.
void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPPOINT points, int count) const {
  if (!m_impl || !points) return;
  const CPoint d = m_impl->st.winOrg - m_impl->st.vpOrg;
  for (int i = 0; i < count; ++i) points[i].x += d.x, points[i].y += d.y;
}
void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }

// ---- clipping ----

int CDC::GetClipBox(LPRECT rect) const {
  // The surface clip is shifted back by the DC's offsets; with no DC the rect is still written, as
  // an empty one, and ERROR is returned.
  if (!rect) return ERROR;
  CRect c;
  if (m_impl) {
    c = m_impl->SurfaceClip();
    if (!c.IsRectEmpty()) c.OffsetRect(-m_impl->OffX(), -m_impl->OffY());
  }
  *rect = c;
  if (!m_impl) return ERROR;
  return c.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// The rectangle is normalised and converted with LPtoDP, then kept in device coordinates;
// SurfaceClip adds the origin later. An empty intersection stays set, so later drawing is clipped
// to nothing.
int CDC::IntersectClipRect(int l, int t, int r, int b) {
  if (!m_impl) return ERROR;
  DCState& st = m_impl->st;
  CRect c = Normalized(l, t, r, b);
  LPtoDP(c);
  if (st.hasClip) {
    CRect both;
    both.IntersectRect(&st.clip, &c);
    c = both;
  }
  st.hasClip = true;
  st.clip = c;
  return c.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// ---- fills and lines ----

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // The background colour is changed as a side effect, which is why DrawEdge saves and restores
  // it.
  if (!m_impl || !rect) return;
  m_impl->st.bk = color;
  DrawScope ds(m_impl);
  if (!ds) return;
  CRect r(rect);
  r.NormalizeRect();
  r.OffsetRect(m_impl->OffX(), m_impl->OffY());
  FillSurfaceRect(ds, r, ToPixel(color, ds.surface()->IsMonochrome()));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Right and bottom are summed in 64 bits and clamped to int, so a large extent cannot wrap. A
  // negative extent is fine: the rect is normalised, so x=10, cx=-1 fills column 9.
  const long long r0 = x, b0 = y;
  auto lim = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  CRect r(x, y, lim(r0 + cx), lim(b0 + cy));
  FillSolidRect(&r, color);
}

namespace {
// Keeps a brush alive for one drawing call without holding the object lock while drawing.
class BrushRef {
 public:
  // The brush is looked up and referenced under the object lock, which is then released; drawing
  // uses only the reference.
  explicit BrushRef(CBrush* brush) {
    if (!brush) return;
    std::lock_guard<std::recursive_mutex> lock(gdi::Mutex());
    m_b = gdi::LookupAs<gdi::Brush>(brush->m_hObject, Kind::Brush);
    gdi::Ref(m_b);
  }
  ~BrushRef() { gdi::Unref(m_b); }
  BrushRef(const BrushRef&) = delete;
  BrushRef& operator=(const BrushRef&) = delete;
  // A missing brush or a null brush both come back as nullptr, and callers then draw nothing.
  gdi::Brush* get() const { return m_b && !m_b->IsNull() ? m_b : nullptr; }

 private:
  gdi::Brush* m_b = nullptr;
};
}  // namespace

// Unlike FillSolidRect, the rectangle is not normalised, and the DC's rop2 is not applied.
void CDC::FillRect(LPCRECT rect, CBrush* pBrush) {
  if (!m_impl || !rect) return;
  BrushRef ref(pBrush);
  gdi::Brush* b = ref.get();
  if (!b) return;
  DrawScope ds(m_impl);
  if (!ds) return;
  CRect r(rect);
  r.OffsetRect(m_impl->OffX(), m_impl->OffY());
  FillSurfaceRect(ds, r, ToPixel(b->color, ds.surface()->IsMonochrome()));
}

// Four one-unit bands inside the rectangle; the corners are written twice, which is harmless in
// copy mode.
void CDC::FrameRect(LPCRECT rect, CBrush* pBrush) {
  if (!m_impl || !rect) return;
  BrushRef ref(pBrush);
  gdi::Brush* b = ref.get();
  if (!b) return;
  DrawScope ds(m_impl);
  if (!ds) return;
  CRect r(rect);
  if (r.IsRectEmpty()) return;
  r.OffsetRect(m_impl->OffX(), m_impl->OffY());
  const std::uint32_t px = ToPixel(b->color, ds.surface()->IsMonochrome());
  FillSurfaceRect(ds, CRect(r.left, r.top, r.right, r.top + 1), px);
  FillSurfaceRect(ds, CRect(r.left, r.bottom - 1, r.right, r.bottom), px);
  FillSurfaceRect(ds, CRect(r.left, r.top, r.left + 1, r.bottom), px);
  FillSurfaceRect(ds, CRect(r.right - 1, r.top, r.right, r.bottom), px);
}

// Returns TRUE without drawing when there is no target. The fill sits inside the pen frame;
// without a pen it loses its right column and bottom row.
BOOL CDC::Rectangle(int l, int t, int r, int b) {
  if (!m_impl) return FALSE;
  DrawScope ds(m_impl);
  if (!ds) return TRUE;
  const DCState& st = m_impl->st;
  const bool mono = ds.surface()->IsMonochrome();
  CRect rc = Normalized(l, t, r, b);
  rc.OffsetRect(m_impl->OffX(), m_impl->OffY());
  const bool pen = st.pen && !st.pen->IsNull();
  const int w = pen ? std::max(1, st.pen->width) : 0;
  if (st.brush && !st.brush->IsNull()) {
    CRect inner = rc;
    if (pen)
      inner.DeflateRect(w, w);
    else
      inner.DeflateRect(0, 0, 1, 1);  // without a pen the fill is one pixel smaller
    FillSurfaceRect(ds, inner, ToPixel(st.brush->color, mono), st.rop2);
  }
  if (pen && !rc.IsRectEmpty()) {
    const std::uint32_t px = ToPixel(st.pen->color, mono);
    // The frame lies inside the rectangle: top and bottom bands, then the sides between them.
    const int bw = std::min(w, rc.Height()), sw = std::min(w, rc.Width());
    FillSurfaceRect(ds, CRect(rc.left, rc.top, rc.right, rc.top + bw), px, st.rop2);
    if (rc.bottom - bw > rc.top + bw)
      FillSurfaceRect(ds, CRect(rc.left, rc.bottom - bw, rc.right, rc.bottom), px, st.rop2);
    FillSurfaceRect(ds, CRect(rc.left, rc.top + bw, rc.left + sw, rc.bottom - bw), px, st.rop2);
    if (rc.right - sw > rc.left + sw)
      FillSurfaceRect(ds, CRect(rc.right - sw, rc.top + bw, rc.right, rc.bottom - bw), px, st.rop2);
  }
  return TRUE;
}

// Each band draws one-unit lines on the sides named in flags, then shrinks r by those sides, so
// the inner band lands inside the outer one. BF_FLAT is checked after BF_MONO and wins over it.
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
  if (!m_impl || !rect) return FALSE;
  const COLORREF savedBk = GetBkColor();
  CRect r(rect);
  auto band = [&](COLORREF topLeft, COLORREF bottomRight) {
    if (r.IsRectEmpty()) return;
    if (flags & BF_MONO) topLeft = bottomRight = GetSysColor(COLOR_WINDOWFRAME);
    if (flags & BF_FLAT) topLeft = bottomRight = GetSysColor(COLOR_BTNSHADOW);
    if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, topLeft);
    if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), topLeft);
    if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
    if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    r.DeflateRect(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? 1 : 0,
                  flags & BF_BOTTOM ? 1 : 0);
  };
  if (edge & BDR_RAISEDOUTER)
    band(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  else if (edge & BDR_SUNKENOUTER)
    band(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
  if (edge & BDR_RAISEDINNER)
    band(GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
  else if (edge & BDR_SUNKENINNER)
    band(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  // With BF_ADJUST, the caller gets back the interior that remains after both bands.
  if ((flags & BF_MIDDLE) && !r.IsRectEmpty()) FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  SetBkColor(savedBk);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

// Every other pixel along the border is XORed white, with parity counted from the top-left corner,
// so drawing the same rectangle twice restores it. The guards keep a one-row or one-column
// rectangle from XORing a pixel twice.
void CDC::DrawFocusRect(LPCRECT rect) {
  if (!m_impl || !rect) return;
  DrawScope ds(m_impl);
  if (!ds) return;
  CRect r(rect);
  r.NormalizeRect();
  if (r.IsRectEmpty()) return;
  r.OffsetRect(m_impl->OffX(), m_impl->OffY());
  auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) PutPixel(ds, x, y, 0xFFFFFFFFu, R2_XORPEN);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (!rect) return;
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// Top and left stop one short of the far corners. Bottom and right use negative extents, which are
// normalised, so for x=0 and cx=10 the right edge fills column 9.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CPoint CDC::MoveTo(int x, int y) {
  if (!m_impl) return CPoint();
  CPoint old = m_impl->st.pos;
  m_impl->st.pos = CPoint(x, y);
  return old;
}

CPoint CDC::GetCurrentPosition() const { return m_impl ? m_impl->st.pos : CPoint(); }

namespace {
// A pen line between two logical points in the DC's current state.
void PenLine(DCImpl* d, const DrawScope& ds, CPoint a, CPoint b) {
  // Thin pens go to the pixel stepper. Wider pens are stroked by Cairo at +0.5, so the line
  // centres on pixel centres.
  const DCState& st = d->st;
  if (!st.pen || st.pen->IsNull()) return;
  const bool mono = ds.surface()->IsMonochrome();
  const int ox = d->OffX(), oy = d->OffY();
  if (st.pen->IsThin()) {
    // Square-capped geometric pens cover their end point; cosmetic lines stop one short of it.
    const bool withEnd = st.pen->geometric && st.pen->endcap == PS_ENDCAP_SQUARE;
    ThinLine(ds, a.x + ox, a.y + oy, b.x + ox, b.y + oy, ToPixel(st.pen->color, mono), st.rop2, withEnd);
    return;
  }
  cairo_t* cr = d->Cairo();
  SetSourceColor(cr, st.pen->color, mono);
  cairo_set_line_width(cr, st.pen->width);
  cairo_set_line_cap(cr, st.pen->endcap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                         : st.pen->endcap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT
                                                            : CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, a.x + ox + 0.5, a.y + oy + 0.5);
  cairo_line_to(cr, b.x + ox + 0.5, b.y + oy + 0.5);
  cairo_stroke(cr);
}
}  // namespace

// The scope closes before the position moves, and the position moves even when there is no surface
// to draw on.
BOOL CDC::LineTo(int x, int y) {
  if (!m_impl) return FALSE;
  {
    DrawScope ds(m_impl);
    if (ds) PenLine(m_impl, ds, m_impl->st.pos, CPoint(x, y));
  }
  m_impl->st.pos = CPoint(x, y);
  return TRUE;
}

// Returns the colour actually stored after ToPixel, which can differ on a monochrome surface, or
// CLR_INVALID outside the clip.
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (!m_impl) return CLR_INVALID;
  DrawScope ds(m_impl);
  if (!ds) return CLR_INVALID;
  const int sx = x + m_impl->OffX(), sy = y + m_impl->OffY();
  if (!ds.clip().PtInRect(CPoint(sx, sy))) return CLR_INVALID;
  const std::uint32_t px = ToPixel(color, ds.surface()->IsMonochrome());
  FillSurfaceRect(ds, CRect(sx, sy, sx + 1, sy + 1), px);
  return ToColorRef(px);
}

// Reads the top-left pixel of the unit when the surface is scaled.
COLORREF CDC::GetPixel(int x, int y) const {
  if (!m_impl) return CLR_INVALID;
  DrawScope ds(m_impl);
  if (!ds) return CLR_INVALID;
  const int sx = x + m_impl->OffX(), sy = y + m_impl->OffY();
  if (!ds.clip().PtInRect(CPoint(sx, sy))) return CLR_INVALID;
  const SurfaceRect p = ds.surface()->ToPixels(sx, sy, sx + 1, sy + 1);
  return ToColorRef(ds.surface()->Pixel(p.left, p.top));
}

// Fills a triangle inside the box, snapped to whole surface pixels. An empty snapped box draws
// nothing.
void zorbel::DrawArrow(CDC& dc, const RECT& box, ArrowWay way, COLORREF colour) {
  DCImpl* impl = dc.Impl();
  if (!impl) return;
  DrawScope ds(impl);
  if (!ds) return;
  cairo_t* cr = impl->Cairo();
  if (!cr) return;
  const int ox = impl->OffX(), oy = impl->OffY();
  // The corners in units on whole pixels of the surface.
  const SurfaceRect p =
      ds.surface()->ToPixels(static_cast<int>(box.left) + ox, static_cast<int>(box.top) + oy,
                             static_cast<int>(box.right) + ox, static_cast<int>(box.bottom) + oy);
  if (p.right <= p.left || p.bottom <= p.top) return;
  const double k = 1 / ds.surface()->Scale();
  const double l = p.left * k, t = p.top * k, r = p.right * k, b = p.bottom * k;
  const double cx = (l + r) / 2, cy = (t + b) / 2;
  const double corners[4][6] = {
      {l, b, r, b, cx, t},  // up
      {l, t, r, t, cx, b},  // down
      {r, t, r, b, l, cy},  // left
      {l, t, l, b, r, cy},  // right
  };
  // The cast relies on the enum's order matching the table rows: up, down, left, right.
  const double* c = corners[static_cast<int>(way)];
  // Antialiasing stays on only for this fill; the next Cairo() call turns it off again.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_move_to(cr, c[0], c[1]);
  cairo_line_to(cr, c[2], c[3]);
  cairo_line_to(cr, c[4], c[5]);
  cairo_close_path(cr);
  SetSourceColor(cr, colour, ds.surface()->IsMonochrome());
  cairo_fill(cr);
}

// ---- window DCs ----

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd) {
  // The provider attaches the DC during BeginPaint, so hdc is copied afterwards; without a
  // provider it stays null.
  if (WindowDCProvider* p = GetWindowDCProvider()) p->BeginPaint(pWnd, this, &m_ps);
  m_ps.hdc = m_hDC;
}
CPaintDC::~CPaintDC() {
  if (WindowDCProvider* p = GetWindowDCProvider()) p->EndPaint(m_pWnd, this, &m_ps);
}
CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd) {
  if (WindowDCProvider* p = GetWindowDCProvider()) p->GetDC(pWnd, this, false);
}
CClientDC::CClientDC(CWnd* pWnd, const RECT& part) : m_pWnd(pWnd) {
  if (WindowDCProvider* p = GetWindowDCProvider()) p->GetDC(pWnd, this, false, &part);
}
// Pairs with the GetDC in either constructor.
CClientDC::~CClientDC() {
  if (WindowDCProvider* p = GetWindowDCProvider()) p->ReleaseDC(m_pWnd, this);
}
