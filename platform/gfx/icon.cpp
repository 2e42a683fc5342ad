#include "platform/gfx/icon.h"

#include <cairo.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/resources.h"
#include "platform/gfx/internal/dcinternal.h"

namespace zorbel {
namespace {

struct IconEntry {
  std::shared_ptr<const IconImage> image;
  bool shared = false;  // a loaded resource: outlives DestroyIcon
};

struct IconTable {
  std::mutex m;
  std::map<std::uintptr_t, IconEntry> icons;
  std::map<std::pair<std::string, std::pair<LONG, LONG>>, HICON> loaded;
  std::uintptr_t next = 0;
};

IconTable& Table() {
  static auto* t = new IconTable;
  return *t;
}

// Handles lie far above the system cursor numbers (below 0x10000).
HICON AddLocked(IconTable& t, std::shared_ptr<const IconImage> image, bool shared) {
  const std::uintptr_t h = (++t.next) << 20;
  t.icons[h] = IconEntry{std::move(image), shared};
  return reinterpret_cast<HICON>(h);
}

std::shared_ptr<const IconImage> ImageOf(HICON h) {
  IconTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  auto it = t.icons.find(reinterpret_cast<std::uintptr_t>(h));
  return it == t.icons.end() ? nullptr : it->second.image;
}

std::shared_ptr<IconImage> ReadPng(const std::string& path, POINT hotSpot) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  std::shared_ptr<IconImage> image;
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    // Always as premultiplied ARGB, whatever the file held.
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    if (w > 0 && h > 0 && w <= 256 && h <= 256) {
      image = std::make_shared<IconImage>();
      image->width = w;
      image->height = h;
      image->hotSpot = hotSpot;
      image->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      cairo_surface_t* argb = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
      cairo_t* cr = cairo_create(argb);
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
  HICON h = AddLocked(t, std::move(image), true);
  t.loaded[key] = h;
  return h;
}

bool GetIconImage(HICON hIcon, IconImage* image) {
  std::shared_ptr<const IconImage> found = ImageOf(hIcon);
  if (!found) return false;
  if (image) *image = *found;
  return true;
}

}  // namespace zorbel

using namespace zorbel;

HICON LoadIcon(HINSTANCE, LPCTSTR lpIconName) {
  const auto id = reinterpret_cast<std::uintptr_t>(lpIconName);
  if (id == 0 || id > 0xFFFF) return nullptr;  // icons are known by number only
  return LoadIconFile("icons/" + std::to_string(id) + ".png", POINT{0, 0});
}

HICON CopyIcon(HICON hIcon) {
  const auto v = reinterpret_cast<std::uintptr_t>(hIcon);
  if (v != 0 && v <= 0xFFFF) return hIcon;  // a system cursor
  std::shared_ptr<const IconImage> image = ImageOf(hIcon);
  if (!image) return nullptr;
  IconTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  return AddLocked(t, std::move(image), false);
}

BOOL DestroyIcon(HICON hIcon) {
  const auto v = reinterpret_cast<std::uintptr_t>(hIcon);
  if (v != 0 && v <= 0xFFFF) return TRUE;  // system cursors stay
  IconTable& t = Table();
  std::lock_guard<std::mutex> lk(t.m);
  auto it = t.icons.find(v);
  if (it == t.icons.end()) return FALSE;
  if (!it->second.shared) t.icons.erase(it);
  return TRUE;
}

BOOL DestroyCursor(HCURSOR hCursor) { return DestroyIcon(hCursor); }

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
  std::shared_ptr<const IconImage> image = ImageOf(hIcon);
  DCImpl* dc = LookupDC(hDC);
  if (!image || !dc) return FALSE;
  DrawScope ds(dc);
  if (!ds) return TRUE;
  cairo_t* cr = dc->Cairo();
  if (!cr) return TRUE;
  cairo_surface_t* src = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image->pixels.data())), CAIRO_FORMAT_ARGB32,
      image->width, image->height, image->width * 4);
  cairo_set_source_surface(cr, src, dc->OffX() + x, dc->OffY() + y);
  cairo_paint(cr);
  cairo_surface_destroy(src);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
