/*
 * Draws shapes, images and text onto zorbel surfaces with cairo and pango behind a GDI+-style
 * interface. A Graphics is built over a device context's target surface or a Bitmap's surface; its
 * Impl keeps a cairo context, the logical-to-surface offset and clip rectangles. Each drawing call
 * checks its arguments, then builds an Op, which locks the surface's recursive mutex, replaces a
 * context left in error, flushes the surface, reapplies clip, half-pixel translation and
 * antialiasing, and marks the surface dirty when it ends. Brushes make a fresh cairo pattern per
 * call through MakePattern, which the caller destroys after filling or stroking.
 */
#include "platform/gdiplus/gdiplus.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/textlayout.h"

namespace Gdiplus {
namespace {

// Tokens start at 1 and only grow; shutdown ignores them.
std::atomic<ULONG_PTR> g_nextToken{1};

// Coordinates from computed curves may be NaN or absurd (a damaged preset, say); such a call draws
// nothing rather than feed the rasteriser values it cannot hold.
constexpr double kMaxCoordinate = 1e7;
// Rejects NaN, infinities and magnitudes past 1e7; a point at (3e7, 0) makes the whole call return
// InvalidParameter without drawing.
bool Usable(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
  return true;
}
bool Usable(const PointF* points, INT count) {
  for (INT i = 0; i < count; ++i)
    if (!Usable({points[i].X, points[i].Y})) return false;
  return true;
}

// Channels of 0..255 become cairo's 0..1 range, alpha included.
void AddStop(cairo_pattern_t* p, double offset, const Color& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0,
                                    c.GetA() / 255.0);
}

// Converts to pixels at the logical dpi; with a logical dpi of 96, a 12-point size gives 12 * 96 /
// 72 = 16 pixels.
REAL ToPixels(REAL size, Unit unit) {
  const REAL dpi = static_cast<REAL>(zorbel::kLogicalDpi);
  switch (unit) {
    case UnitPoint:
      return size * dpi / 72.0f;
    case UnitInch:
      return size * dpi;
    case UnitDocument:
      return size * dpi / 300.0f;
    case UnitMillimeter:
      return size * dpi / 25.4f;
    default:
      return size;  // world, display and pixel units are pixels here
  }
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token) return InvalidParameter;
  // Only version 1 of the input structure is accepted; a null input is allowed.
  if (input && input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = g_nextToken++;
  if (output) *output = GdiplusStartupOutput{};
  return Ok;
}

// Startup allocates nothing, so there is nothing to release.
void GdiplusShutdown(ULONG_PTR) {}

// ---- brushes and pens ----

cairo_pattern_t* SolidBrush::MakePattern() const {
  return cairo_pattern_create_rgba(m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0,
                                   m_color.GetA() / 255.0);
}

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : m_p1(p1), m_p2(p2), m_c1(c1), m_c2(c2) {}
cairo_pattern_t* LinearGradientBrush::MakePattern() const {
  // Two equal points give the gradient no direction, so the first colour fills everything instead.
  if (m_p1.X == m_p2.X && m_p1.Y == m_p2.Y) {
    return cairo_pattern_create_rgba(m_c1.GetR() / 255.0, m_c1.GetG() / 255.0, m_c1.GetB() / 255.0,
                                     m_c1.GetA() / 255.0);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(m_p1.X, m_p1.Y, m_p2.X, m_p2.Y);
  AddStop(p, 0, m_c1);
  AddStop(p, 1, m_c2);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);  // the gradient tiles beyond its two points
  return p;
}

// Takes the bitmap's surface when built; with no image or no surface it stays null and MakePattern
// paints fully transparent.
TextureBrush::TextureBrush(Bitmap* image, WrapMode wrap)
    : m_surface(image ? image->SurfaceInternal() : nullptr), m_wrap(wrap) {}

Status TextureBrush::TranslateTransform(REAL dx, REAL dy) {
  // Checks the accumulated offset, so a step pushing the total past the limit is refused and the
  // offset is left unchanged.
  if (!Usable({m_dx + dx, m_dy + dy})) return InvalidParameter;
  m_dx += dx;
  m_dy += dy;
  return Ok;
}

cairo_pattern_t* TextureBrush::MakePattern() const {
  if (!m_surface) return cairo_pattern_create_rgba(0, 0, 0, 0);
  // The picture's surface is locked and flushed before a pattern is made from it.
  std::lock_guard<std::recursive_mutex> lock(m_surface->Mutex());
  m_surface->Flush();
  cairo_pattern_t* p = cairo_pattern_create_for_surface(m_surface->CairoSurface());
  // Drawing coordinates put pixel centres on whole numbers: the picture's pixels lie half a pixel
  // up and left of its origin, so each covers one pixel of the target and none is resampled.
  cairo_matrix_t m;
  // The pattern matrix maps drawing coordinates to picture coordinates: with m_dx 0, drawing x 0,
  // the centre of the first target pixel, samples picture x 0.5, the centre of the picture's first
  // pixel.
  cairo_matrix_init_translate(&m, 0.5 - m_dx, 0.5 - m_dy);
  cairo_pattern_set_matrix(p, &m);
  // Nearest filtering keeps each picture pixel whole, never blended with its neighbours.
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  // Clamp shows the picture once with transparency around it; every other wrap mode tiles it.
  cairo_pattern_set_extend(p, m_wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
  return p;
}

// The pen strokes through a SolidBrush of its colour; Stroke asks that brush for its pattern.
Pen::Pen(const Color& color, REAL width) : m_brush(new SolidBrush(color)), m_width(width) {}
Pen::~Pen() = default;

// ---- fonts ----

Font::Font(const char* familyName, REAL emSize, INT style, Unit unit) {
  // A null family becomes empty, which Init treats as no usable font.
  Init(familyName ? familyName : "", emSize, style, unit);
}
Font::~Font() {
  // m_desc stays null when Init refused the font, hence the check.
  if (m_desc) pango_font_description_free(m_desc);
}

void Font::Init(const std::string& family, REAL emSize, INT style, Unit unit) {
  m_size = emSize;
  m_style = style;
  m_unit = unit;
  m_px = ToPixels(emSize, unit);
  // An empty family, a size not above zero (NaN included, since it fails m_px > 0) or above 2000
  // pixels leaves the font with no description.
  if (family.empty() || !(m_px > 0) || m_px > 2000) return;
  m_desc = pango_font_description_new();
  // A second family is appended so characters the named family lacks are drawn from it.
  pango_font_description_set_family(m_desc, (family + ",WenQuanYi Micro Hei").c_str());
  pango_font_description_set_weight(m_desc,
                                    (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(m_desc,
                                   (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // Pango's absolute size is in device units times PANGO_SCALE: 16 pixels becomes 16 *
  // PANGO_SCALE.
  pango_font_description_set_absolute_size(m_desc, m_px * PANGO_SCALE);
}

// ---- graphics ----

struct Graphics::Impl {
  std::shared_ptr<zorbel::Surface> surface;
  cairo_t* cr = nullptr;
  double ox = 0, oy = 0;  // logical to surface offset
  CRect dcClip;           // surface coordinates
  // False means only dcClip bounds drawing; SetClip sets it.
  bool hasClip = false;
  CRect clip;  // surface coordinates
  ~Impl() {
    if (cr) cairo_destroy(cr);
  }
};

Graphics::Graphics(HDC hdc) : m(new Impl) {
  zorbel::DCImpl* dc = zorbel::LookupDC(hdc);
  // Without a DC or a target the Graphics keeps a null cr, so every Op is false and each drawing
  // call returns this status.
  if (!dc || !dc->TargetShared()) {
    m_status = InvalidParameter;
    return;
  }
  m->surface = dc->TargetShared();
  m->ox = dc->OffX();
  m->oy = dc->OffY();
  // The DC's clip bounds every call, even after SetClip.
  m->dcClip = dc->SurfaceClip();
  m->cr = cairo_create(m->surface->CairoSurface());
}

// A bitmap Graphics has no offset and the whole bitmap as its base clip.
Graphics::Graphics(Bitmap* image) : m(new Impl) {
  if (!image || !image->SurfaceInternal()) {
    m_status = InvalidParameter;
    return;
  }
  m->surface = image->SurfaceInternal();
  m->dcClip = CRect(0, 0, m->surface->Width(), m->surface->Height());
  m->cr = cairo_create(m->surface->CairoSurface());
}

Graphics::~Graphics() = default;

// Made at the windows' scale: what the program draws into it is drawn at the scale it is shown at.
Bitmap::Bitmap(INT width, INT height)
    : m_surface(zorbel::Surface::CreatePicture(width, height, zorbel::DrawingScale())) {
  // A failed allocation leaves no surface: GetWidth then reports 0 and a Graphics on this bitmap
  // fails.
  if (!m_surface) return;
  std::lock_guard<std::recursive_mutex> lock(m_surface->Mutex());
  m_surface->Flush();
  // New pictures start fully transparent; StrideWords times PixelHeight covers every row at the
  // drawing scale, row padding included.
  std::fill_n(m_surface->Pixels(), static_cast<size_t>(m_surface->StrideWords()) * m_surface->PixelHeight(),
              0u);
  m_surface->MarkDirty();
}
Bitmap::~Bitmap() = default;
UINT Bitmap::GetWidth() const { return m_surface ? static_cast<UINT>(m_surface->Width()) : 0; }

namespace {

// Holds the surface lock for one call and prepares the context: clip, transform, antialiasing.
class Op {
 public:
  // Each call rebuilds clip, matrix and path from Impl, because one context serves every call and
  // the previous one may have left its own clip or operator behind.
  Op(Graphics::Impl* g, SmoothingMode mode, bool text = false) : m_g(g) {
    if (!g->cr) return;
    m_lock = std::unique_lock<std::recursive_mutex>(g->surface->Mutex());
    if (cairo_status(g->cr) != CAIRO_STATUS_SUCCESS) {  // a failed call must not disable later ones
      cairo_destroy(g->cr);
      // The surface is kept; only the broken context is replaced.
      g->cr = cairo_create(g->surface->CairoSurface());
    }
    g->surface->Flush();
    cairo_t* cr = g->cr;
    // Clearing clip, matrix and path keeps a previous call's state, such as DrawString's text
    // clip, from carrying over.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    CRect c = g->dcClip;
    // SetClip's rectangle can only narrow the DC's clip, never widen it.
    if (g->hasClip) c = c & g->clip;
    zorbel::ClipToPixels(cr, *g->surface, c);
    // An empty clip makes the Op false, so the call returns before drawing.
    m_empty = c.IsRectEmpty();
    // Pixel centres on whole coordinates.
    cairo_translate(cr, g->ox + 0.5, g->oy + 0.5);
    // Text is always antialiased; shapes only in the three antialiasing modes.
    const bool aa = text || mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 ||
                    mode == SmoothingModeHighQuality;
    cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Clear switches the operator to SOURCE, so each call sets OVER again.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  // Marks the surface dirty after every call that had a context, even when nothing was drawn; the
  // lock member is released after this body.
  ~Op() {
    if (m_g->cr) {
      cairo_new_path(m_g->cr);
      m_g->surface->MarkDirty();
    }
  }
  explicit operator bool() const { return m_g->cr && !m_empty; }
  cairo_t* cr() const { return m_g->cr; }

 private:
  Graphics::Impl* m_g;
  std::unique_lock<std::recursive_mutex> m_lock;
  bool m_empty = true;
};

// FillModeWinding uses the nonzero rule; FillModeAlternate becomes even-odd.
void Fill(cairo_t* cr, const Brush* brush, FillMode mode) {
  cairo_pattern_t* p = brush->MakePattern();
  cairo_set_source(cr, p);
  cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Stroke(cairo_t* cr, const Pen* pen) {
  cairo_pattern_t* p = pen->GetBrushInternal()->MakePattern();
  cairo_set_source(cr, p);
  // Widths below one pixel, zero included, are drawn one pixel wide.
  cairo_set_line_width(cr, std::max(pen->GetWidth(), 1.0f));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10.0);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
}

// Bezier segments of a closed cardinal spline.
void ClosedCurvePath(cairo_t* cr, const PointF* pts, INT n, REAL tension) {
  // With tension 0.5, k is 1/6: each control point lies one sixth of the neighbours' span, p0 to
  // p2, away from its point.
  const double k = tension / 3.0;
  // Wraps indexes both ways: at(-1) is pts[n-1] and at(n + 1) is pts[1].
  auto at = [&](INT i) { return pts[((i % n) + n) % n]; };
  cairo_move_to(cr, pts[0].X, pts[0].Y);
  for (INT i = 0; i < n; ++i) {
    const PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Segment i runs from p1 to p2; after n segments the path is back at pts[0].
    cairo_curve_to(cr, p1.X + k * (p2.X - p0.X), p1.Y + k * (p2.Y - p0.Y), p2.X - k * (p3.X - p1.X),
                   p2.Y - k * (p3.Y - p1.Y), p2.X, p2.Y);
  }
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double x, double y, double w, double h) {
  // Saving and restoring limits the scaling to the path, so the pen width set later in Stroke is
  // not stretched with the ellipse.
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

}  // namespace

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  // Any other mode is stored as given and read by Op on each call.
  if (mode == SmoothingModeInvalid) return InvalidParameter;
  m_smoothing = mode;
  return Ok;
}

Status Graphics::SetClip(const Rect& r, CombineMode mode) {
  // NormalizeRect turns a negative width or height into a proper rectangle before the truncated
  // offset moves it into surface coordinates.
  CRect c(r.X, r.Y, r.X + r.Width, r.Y + r.Height);
  c.NormalizeRect();
  c.OffsetRect(static_cast<int>(m->ox), static_cast<int>(m->oy));
  // Intersect narrows an existing clip; any other mode replaces it.
  if (mode == CombineModeIntersect && m->hasClip) c = c & m->clip;
  m->clip = c;
  m->hasClip = true;
  return Ok;
}

Status Graphics::Clear(const Color& color) {
  Op op(m.get(), m_smoothing);
  if (!op) return m_status;
  cairo_t* cr = op.cr();
  const double a = color.GetA() / 255.0;
  // SOURCE replaces the pixels inside the clip instead of blending onto them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, color.GetR() / 255.0 * a, color.GetG() / 255.0 * a, color.GetB() / 255.0 * a);
  cairo_paint(cr);
  return Ok;
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  if (!pen || !points || count < 2 || !Usable(points, count)) return InvalidParameter;
  Op op(m.get(), m_smoothing);
  if (!op) return m_status;
  cairo_t* cr = op.cr();
  cairo_move_to(cr, points[0].X, points[0].Y);
  for (INT i = 1; i < count; ++i) cairo_line_to(cr, points[i].X, points[i].Y);
  Stroke(cr, pen);
  return Ok;
}

Status Graphics::FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode mode,
                                 REAL tension) {
  if (!brush || !points || count < 3 || !Usable(points, count)) return InvalidParameter;
  Op op(m.get(), m_smoothing);
  if (!op) return m_status;
  ClosedCurvePath(op.cr(), points, count, tension);
  Fill(op.cr(), brush, mode);
  return Ok;
}

namespace {
// Lets FillInBox fill rectangles and ellipses through one function pointer.
void RectanglePath(cairo_t* cr, double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); }

// Fills the shape `path` makes in the box of whole pixels x .. x + w - 1, y .. y + h - 1.
Status FillInBox(Graphics::Impl* g, SmoothingMode mode, Status status, const Brush* brush, REAL x, REAL y,
                 REAL w, REAL h, void (*path)(cairo_t*, double, double, double, double)) {
  if (!brush || !Usable({x, y, w, h})) return InvalidParameter;
  // A zero or negative size draws nothing but is not an error.
  if (w <= 0 || h <= 0) return Ok;
  Op op(g, mode);
  if (!op) return status;
  // Together with Op's half-pixel translation this puts edges on pixel boundaries: x 2 and w 3
  // give edges at device 2 and 5, covering pixels 2, 3 and 4.
  path(op.cr(), x - 0.5, y - 0.5, w, h);
  Fill(op.cr(), brush, FillModeAlternate);
  return Ok;
}
}  // namespace

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  return FillInBox(m.get(), m_smoothing, m_status, brush, x, y, w, h, &RectanglePath);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  return FillInBox(m.get(), m_smoothing, m_status, brush, x, y, w, h, &EllipsePath);
}
Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h) {
  return FillEllipse(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                     static_cast<REAL>(h));
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  if (!pen || !Usable({x, y, w, h})) return InvalidParameter;
  if (w <= 0 || h <= 0) return Ok;
  Op op(m.get(), m_smoothing);
  if (!op) return m_status;
  // Unlike fills, the outline is not shifted: it runs through pixel centres so a one-pixel stroke
  // lands on whole pixels.
  EllipsePath(op.cr(), x, y, w, h);
  Stroke(op.cr(), pen);
  return Ok;
}
Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h) {
  return DrawEllipse(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                     static_cast<REAL>(h));
}

Status Graphics::DrawImage(Bitmap* image, INT x, INT y) {
  // Drawing a picture onto its own surface is refused.
  if (!image || !image->SurfaceInternal() || image->SurfaceInternal() == m->surface) return InvalidParameter;
  Op op(m.get(), m_smoothing);
  if (!op) return m_status;
  zorbel::Surface& picture = *image->SurfaceInternal();
  // The picture is locked after the target's lock taken by Op.
  std::lock_guard<std::recursive_mutex> lock(picture.Mutex());
  picture.Flush();
  cairo_t* cr = op.cr();
  // Whole pixels onto whole pixels: the half-pixel shift of shapes does not apply, and the corner
  // goes to the pixel its unit starts on at the target's scale.
  const double k = m->surface->Scale();
  // Subtracting the offset and 0.5 undoes Op's translation, so the picture's corner lands at
  // DeviceEdge(...) / k in surface units.
  const double left = zorbel::DeviceEdge(static_cast<int>(m->ox) + x, k) / k - m->ox - 0.5,
               top = zorbel::DeviceEdge(static_cast<int>(m->oy) + y, k) / k - m->oy - 0.5;
  cairo_set_source_surface(cr, picture.CairoSurface(), left, top);
  // Only the picture's own rectangle is filled, leaving the target outside it untouched.
  cairo_rectangle(cr, left, top, picture.Width(), picture.Height());
  cairo_fill(cr);
  return Ok;
}

namespace {
struct TextBox {
  PangoLayout* layout;
  double width, height;
};

// Sizes come from the layout's logical extents, in Pango units, divided down to pixels.
TextBox LayoutText(const std::string& text, const Font* font) {
  zorbel::TextTools& tt = zorbel::TextTools::ForThread();
  PangoLayout* l = tt.Prepare(font->DescriptionInternal(), text, font->GetStyle() & FontStyleUnderline,
                              font->GetStyle() & FontStyleStrikeout);
  // Line breaks in the text start new lines.
  pango_layout_set_single_paragraph_mode(l, FALSE);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  return {l, logical.width / static_cast<double>(PANGO_SCALE),
          logical.height / static_cast<double>(PANGO_SCALE)};
}

// Centring 40 pixels of text in a 100-pixel box at X 10 gives 10 + (100 - 40) / 2 = 40.
double Align(StringAlignment a, double start, double extent, double size) {
  if (a == StringAlignmentCenter) return start + (extent - size) / 2;
  if (a == StringAlignmentFar) return start + extent - size;
  return start;
}
}  // namespace

Status Graphics::DrawString(const char* text, INT length, const Font* font, const RectF& box,
                            const StringFormat* format, const Brush* brush) {
  if (!text || !font || !brush) return InvalidParameter;
  if (!font->IsAvailable() || !Usable({box.X, box.Y, box.Width, box.Height})) return InvalidParameter;
  // A negative length means the text runs to its terminating zero.
  const std::string s = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
  Op op(m.get(), m_smoothing, true);
  if (!op) return m_status;
  cairo_t* cr = op.cr();
  const TextBox tb = LayoutText(s, font);
  // A little space before the first character, as the program's text always had.
  const double pad = font->PixelSizeInternal() / 6.0;
  const StringAlignment h = format ? format->GetAlignment() : StringAlignmentNear;
  const StringAlignment v = format ? format->GetLineAlignment() : StringAlignmentNear;
  // Without a positive width there is nothing to align within, so the text starts at box.X.
  double x = box.Width > 0 ? Align(h, box.X, box.Width, tb.width) : box.X;
  // Near-aligned text moves right by the padding, far-aligned left, centred text not at all; a
  // 12-pixel font gives 2 pixels.
  if (h == StringAlignmentNear) x += pad;
  if (h == StringAlignmentFar) x -= pad;
  const double y = box.Height > 0 ? Align(v, box.Y, box.Height, tb.height) : box.Y;
  // Only a box with both sides positive clips the text; otherwise it may run past the box.
  if (box.Width > 0 && box.Height > 0) {
    // The same half-pixel shift as fills, so the clip covers exactly the box's whole pixels.
    cairo_rectangle(cr, box.X - 0.5, box.Y - 0.5, box.Width, box.Height);
    cairo_clip(cr);
  }
  cairo_pattern_t* p = brush->MakePattern();
  cairo_set_source(cr, p);
  // Glyphs sit on the pixel grid, not on the half-pixel centres used for shapes.
  cairo_move_to(cr, x - 0.5, y - 0.5);
  pango_cairo_show_layout(cr, tb.layout);
  cairo_pattern_destroy(p);
  return Ok;
}

}  // namespace Gdiplus
