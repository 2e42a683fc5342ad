#include "platform/gfx/surface.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zorbel {

namespace {
constexpr int kMaxSide = 32768;               // Cairo's own limit for image surfaces
constexpr long long kMaxPixels = 64LL << 20;  // 256 MB: more is a bad request, not a picture
// From this size on (a window's picture, the graph's plot) a surface gets pages of its own, all
// mapped in one call: filled page by page, their first touches cost more than the fill.
constexpr size_t kOwnPagesBytes = 256 << 10;

struct OwnPages {
  void* start;
  size_t bytes;
};

void ReleasePages(void* data) {
  auto* pages = static_cast<OwnPages*>(data);
  munmap(pages->start, pages->bytes);
  delete pages;
}

// A colour image surface on pages mapped in advance, or null (the caller then lets Cairo allocate).
cairo_surface_t* CreateOnOwnPages(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  if (stride <= 0 || bytes < kOwnPagesBytes) return nullptr;
  void* start =
      mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(start),
                                                            CAIRO_FORMAT_ARGB32, width, height, stride);
  static const cairo_user_data_key_t kPagesKey{};
  auto* pages = new OwnPages{start, bytes};
  if (cairo_surface_status(cs) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(cs, &kPagesKey, pages, &ReleasePages) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(cs);
    ReleasePages(pages);
    return nullptr;
  }
  return cs;
}
std::atomic<double> g_drawingScale{1.0};

// A scale a surface can have: finite and positive, else 1.
double SaneScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }
}  // namespace

double DrawingScale() { return g_drawingScale.load(); }
void SetDrawingScale(double scale) { g_drawingScale.store(SaneScale(scale)); }

int DeviceEdge(int units, double scale) {
  return scale == 1 ? units : static_cast<int>(std::floor(units * scale + 0.5));
}
int UnitAtPixel(int pixel, double scale) {
  if (scale == 1) return pixel;
  int unit = static_cast<int>(std::floor((pixel + 0.5) / scale));
  // The estimate may miss by one where the quotient rounds: the unit is the last one starting at
  // or before the pixel.
  while (DeviceEdge(unit, scale) > pixel) --unit;
  while (DeviceEdge(unit + 1, scale) <= pixel) ++unit;
  return unit;
}

int DevicePixels(int units, double scale) { return std::max(1, DeviceEdge(units, scale)); }

int WholePixelUnit(int units, double scale) {
  // Far enough for a scale of twentieths (0.85 has a whole pixel every 20 units).
  constexpr int kNear = 20;
  for (int u = units; u > units - kNear; --u) {
    const double pixels = u * scale;
    if (pixels == std::floor(pixels)) return u;
  }
  return units;
}

namespace {

// One side of a rectangle in pixels: a span of units that fell between two pixel edges takes the
// pixel at its edge, the last one where that edge is the picture's end.
void KeepOnePixel(int units, int* from, int* to, int pixels) {
  if (units <= 0 || *to > *from || pixels <= 0) return;
  if (*from >= pixels) *from = pixels - 1;
  *to = *from + 1;
}

}  // namespace

SurfaceRect Surface::ToPixels(int left, int top, int right, int bottom) const {
  SurfaceRect p{DeviceEdge(left, m_scale), DeviceEdge(top, m_scale), DeviceEdge(right, m_scale),
                DeviceEdge(bottom, m_scale)};
  if (m_scale < 1) {
    KeepOnePixel(right - left, &p.left, &p.right, m_pixelWidth);
    KeepOnePixel(bottom - top, &p.top, &p.bottom, m_pixelHeight);
  }
  return p;
}

std::shared_ptr<Surface> Surface::Create(int width, int height, bool monochrome, double scale) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  scale = SaneScale(scale);
  if (width > kMaxSide || height > kMaxSide) return nullptr;
  const int pw = DevicePixels(width, scale), ph = DevicePixels(height, scale);
  if (pw > kMaxSide || ph > kMaxSide || static_cast<long long>(pw) * ph > kMaxPixels) return nullptr;
  cairo_surface_t* cs = CreateOnOwnPages(pw, ph);
  if (!cs) cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  return Adopt(cs, monochrome, width, height, scale);
}

std::shared_ptr<Surface> Surface::CreatePicture(int width, int height, double scale) {
  std::shared_ptr<Surface> s = Create(width, height, false, scale);
  if (s && s->m_scale != 1)
    cairo_surface_set_device_scale(s->m_cairo, static_cast<double>(s->m_pixelWidth) / s->m_width,
                                   static_cast<double>(s->m_pixelHeight) / s->m_height);
  return s;
}

std::shared_ptr<Surface> Surface::CreateOver(std::unique_ptr<PixelStore> store, int width, int height,
                                             double scale) {
  scale = SaneScale(scale);
  if (!store || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  const int pw = DevicePixels(width, scale), ph = DevicePixels(height, scale);
  if (pw > kMaxSide || ph > kMaxSide || store->StrideWords() < pw) return nullptr;
  cairo_surface_t* cs =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(store->Words()),
                                          CAIRO_FORMAT_ARGB32, pw, ph, store->StrideWords() * 4);
  std::shared_ptr<Surface> s = Adopt(cs, false, width, height, scale);
  if (s) s->m_store = std::move(store);
  return s;
}

std::shared_ptr<Surface> Surface::Adopt(cairo_surface_t* cs, bool monochrome, int width, int height,
                                        double scale) {
  if (cairo_surface_status(cs) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(cs);
    return nullptr;
  }
  // Every context on the surface then draws in units: Cairo lays the scale under its transform.
  if (scale != 1) cairo_surface_set_device_scale(cs, scale, scale);
  std::shared_ptr<Surface> s(new Surface());
  s->m_cairo = cs;
  s->m_width = width;
  s->m_height = height;
  s->m_scale = scale;
  s->m_pixelWidth = cairo_image_surface_get_width(cs);
  s->m_pixelHeight = cairo_image_surface_get_height(cs);
  s->m_stride = cairo_image_surface_get_stride(cs) / 4;
  s->m_pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(cs));
  s->m_mono = monochrome;
  std::fill_n(s->m_pixels, static_cast<size_t>(s->m_stride) * s->m_pixelHeight, 0xFF000000u);
  s->MarkDirty();
  return s;
}

std::shared_ptr<Surface> Surface::LoadPng(const char* path) {
  if (!path || !*path) return nullptr;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  std::shared_ptr<Surface> s = Create(w, h);
  if (s) {
    // Bitmaps have no alpha: a translucent PNG is composed over black, as a screen would show it.
    cairo_t* cr = cairo_create(s->m_cairo);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    s->Flush();
    for (int y = 0; y < s->m_pixelHeight; ++y)
      for (int x = 0; x < s->m_pixelWidth; ++x) s->m_pixels[y * s->m_stride + x] |= 0xFF000000u;
    s->MarkDirty();
  }
  cairo_surface_destroy(png);
  return s;
}

Surface::~Surface() {
  if (m_cairo) cairo_surface_destroy(m_cairo);
}

void Surface::Flush() {
  if (m_store) m_store->AwaitReader();
  cairo_surface_flush(m_cairo);
}
void Surface::MarkDirty() { cairo_surface_mark_dirty(m_cairo); }

bool Surface::WritePng(const char* path) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  Flush();
  return path && cairo_surface_write_to_png(m_cairo, path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace zorbel
