/*
 * Keeps every program icon in one process-wide table keyed by handle: a loaded PNG is stored as
 * premultiplied pixels, and an outline is stored as path steps that are drawn only when asked for.
 * LoadIconFile and MakeOutlineIcon add entries. GetIconImage and DrawIcon look an entry up, then
 * render an outline at the requested scale or hand back the stored picture. One mutex guards the
 * table, the path cache and the handle counter. Lookups copy the entry's shared pointers out, so
 * drawing runs without holding the lock.
 */
#include "platform/gfx/icon.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/resources.h"
#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/surface.h"

namespace zorbel {
namespace {

// Exactly one pointer is set: the picture for file loads, the outline for MakeOutlineIcon.
struct IconEntry {
  std::shared_ptr<const IconImage> image;      // a picture's pixels
  std::shared_ptr<const IconOutline> outline;  // or an outline
};

// `loaded` maps a relative path plus hot spot to its handle so repeated loads share one entry;
// `next` numbers the handles. All three members are guarded by `m`.
struct IconTable {
  std::mutex m;
  std::map<std::uintptr_t, IconEntry> icons;
  std::map<std::pair<std::string, std::pair<LONG, LONG>>, HICON> loaded;
  std::uintptr_t next = 0;
};

IconTable& Table() {
  // Allocated once and never deleted, so handle lookups stay valid during static destruction.
  static auto* t = new IconTable;
  return *t;
}

// Handles lie far above the system cursor numbers (below 0x10000).
HICON AddLocked(IconTable& t, IconEntry entry) {
  // Caller holds t.m. The first handle is 1 << 20 = 0x100000, and each later one is 0x100000
  // higher.
  const std::uintptr_t h = (++t.next) << 20;
  t.icons[h] = std::move(entry);
  return reinterpret_cast<HICON>(h);
}

// Copies the entry under the lock; the shared pointers keep its data alive while the caller draws
// unlocked.
std::optional<IconEntry> EntryOf(HICON h) {
  IconTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  auto it = t.icons.find(reinterpret_cast<std::uintptr_t>(h));
  if (it == t.icons.end()) return std::nullopt;
  return it->second;
}

void TraceOutline(cairo_t* cr, const std::vector<OutlineStep>& steps) {
  constexpr double kDegree = 3.14159265358979323846 / 180;
  for (const OutlineStep& s : steps) {
    switch (s.kind) {
      case OutlineStep::kMove:
        cairo_move_to(cr, s.a, s.b);
        break;
      case OutlineStep::kLine:
        cairo_line_to(cr, s.a, s.b);
        break;
      case OutlineStep::kCurve:
        cairo_curve_to(cr, s.a, s.b, s.c, s.d, s.e, s.f);
        break;
      case OutlineStep::kArc:
        // Degrees become radians; cairo sweeps toward increasing angles, which is clockwise with y
        // pointing down.
        cairo_arc(cr, s.a, s.b, s.c, s.d * kDegree, s.e * kDegree);
        break;
      case OutlineStep::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Fills and traces the outline in `cr`'s units.
void PaintOutline(cairo_t* cr, const IconOutline& o) {
  cairo_set_line_width(cr, o.lineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  TraceOutline(cr, o.body);
  SetColour(cr, o.fill);
  // The preserved body path is then stroked; cairo_stroke clears it, so the creases start a fresh
  // path.
  cairo_fill_preserve(cr);
  SetColour(cr, o.line);
  cairo_stroke(cr);
  TraceOutline(cr, o.creases);
  cairo_stroke(cr);
}

// The outline drawn at `scale` pixels to the unit, on a clear picture.
IconImage DrawOutline(const IconOutline& o, double scale) {
  IconImage image;
  image.width = DevicePixels(static_cast<int>(o.size.cx), scale);
  image.height = DevicePixels(static_cast<int>(o.size.cy), scale);
  // The pixel the hot spot lies in.
  image.hotSpot = POINT{std::min<LONG>(static_cast<LONG>(std::floor(o.hotSpot.x * scale)), image.width - 1),
                        std::min<LONG>(static_cast<LONG>(std::floor(o.hotSpot.y * scale)), image.height - 1)};
  // Zeroed pixels are fully transparent; the row stride is width * 4 bytes, matching ARGB32.
  image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
  cairo_surface_t* target =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                          CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, scale, scale);
  PaintOutline(cr, o);
  cairo_destroy(cr);
  // Flushes cairo's writes into `pixels` before the surface is released.
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return image;
}

std::shared_ptr<IconImage> ReadPng(const std::string& path, POINT hotSpot) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  std::shared_ptr<IconImage> image;
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    // Always as premultiplied ARGB, whatever the file held.
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    // Sizes outside 1 to 256 in either direction leave `image` null, so the load fails.
    if (w > 0 && h > 0 && w <= 256 && h <= 256) {
      image = std::make_shared<IconImage>();
      image->width = w;
      image->height = h;
      image->hotSpot = hotSpot;
      image->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      cairo_surface_t* argb = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
      cairo_t* cr = cairo_create(argb);
      // SOURCE copies each pixel, alpha included, converting whatever format the PNG decoded to.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, png, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(argb);
      cairo_surface_destroy(argb);
    }
  }
  cairo_surface_destroy(png);
  return image;
}

}  // namespace

HICON LoadIconFile(const std::string& relativePath, POINT hotSpot) {
  IconTable& t = Table();
  const auto key = std::make_pair(relativePath, std::make_pair(hotSpot.x, hotSpot.y));
  {
    std::lock_guard<std::mutex> lk(t.m);
    if (auto it = t.loaded.find(key); it != t.loaded.end()) return it->second;
  }
  const std::string path = FindResourceFile(relativePath);
  if (path.empty()) return nullptr;
  std::shared_ptr<IconImage> image = ReadPng(path, hotSpot);
  if (!image) return nullptr;
  std::lock_guard<std::mutex> lk(t.m);
  if (auto it = t.loaded.find(key); it != t.loaded.end()) return it->second;
  HICON h = AddLocked(t, IconEntry{std::move(image), nullptr});
  t.loaded[key] = h;
  return h;
}

HICON MakeOutlineIcon(IconOutline outline) {
  IconTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  // No sharing here: each call creates a new handle.
  return AddLocked(t, IconEntry{nullptr, std::make_shared<const IconOutline>(std::move(outline))});
}

bool GetIconImage(HICON hIcon, IconImage* image, double scale) {
  std::optional<IconEntry> found = EntryOf(hIcon);
  if (!found) return false;
  // A null `image` only tests the handle. `scale` affects outlines only; a picture is copied as
  // stored.
  if (image) *image = found->outline ? DrawOutline(*found->outline, scale) : *found->image;
  return true;
}

}  // namespace zorbel

using namespace zorbel;

HICON LoadIcon(HINSTANCE, LPCTSTR lpIconName) {
  const auto id = reinterpret_cast<std::uintptr_t>(lpIconName);
  // For example, id 32 loads "icons/32.png" with its hot spot at (0, 0).
  if (id == 0 || id > 0xFFFF) return nullptr;  // icons are known by number only
  return LoadIconFile("icons/" + std::to_string(id) + ".png", POINT{0, 0});
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
  std::optional<IconEntry> icon = EntryOf(hIcon);
  DCImpl* dc = LookupDC(hDC);
  if (!icon || !dc) return FALSE;
  DrawScope ds(dc);
  // A missing surface or empty clip means there is nothing to paint, yet the handles were valid,
  // so TRUE is returned.
  if (!ds) return TRUE;
  cairo_t* cr = dc->Cairo();
  if (!cr) return TRUE;
  if (icon->outline) {
    // At the DC's own resolution, smoothed.
    cairo_translate(cr, dc->OffX() + x, dc->OffY() + y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    PaintOutline(cr, *icon->outline);
    return TRUE;
  }
  const IconImage& image = *icon->image;
  // Wraps the stored pixels without copying them; the const_cast only satisfies cairo's signature.
  cairo_surface_t* src = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32,
      image.width, image.height, image.width * 4);
  cairo_set_source_surface(cr, src, dc->OffX() + x, dc->OffY() + y);
  cairo_paint(cr);
  cairo_surface_destroy(src);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
