// Internal: the state behind a device context handle. Only platform/gfx and platform/gdiplus use it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/internal/gdiinternal.h"

typedef struct _cairo cairo_t;

namespace zorbel {

struct DCState {
  gdi::Pen* pen = nullptr;
  gdi::Brush* brush = nullptr;
  gdi::Font* font = nullptr;
  gdi::Bitmap* bitmap = nullptr;  // memory DCs only
  COLORREF text = RGB(0, 0, 0);
  COLORREF bk = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  UINT textAlign = TA_LEFT | TA_TOP;
  CPoint winOrg, vpOrg;
  CSize winExt{1, 1}, vpExt{1, 1};
  CPoint pos;
  bool hasClip = false;
  CRect clip;  // device coordinates
};

struct DCImpl {
  DCImpl();
  ~DCImpl();

  CDC* owner = nullptr;       // the CDC that created this DC
  std::unique_ptr<CDC> temp;  // wrapper handed out by CDC::FromHandle otherwise
  bool memory = false;
  std::shared_ptr<Surface> attached;
  CPoint origin;      // surface position of device (0,0)
  CRect surfaceClip;  // surface coordinates; empty = whole surface
  DCState st;
  std::vector<DCState> saved;

  // Cairo context on the target, remade when the target surface changes.
  cairo_t* cr = nullptr;

  Surface* Target() const {
    if (memory) return st.bitmap ? st.bitmap->surface.get() : nullptr;
    return attached.get();
  }
  std::shared_ptr<Surface> TargetShared() const {
    if (memory) return st.bitmap ? st.bitmap->surface : nullptr;
    return attached;
  }
  // Logical to surface offset.
  int OffX() const { return st.vpOrg.x - st.winOrg.x + origin.x; }
  int OffY() const { return st.vpOrg.y - st.winOrg.y + origin.y; }
  // The drawable area in surface coordinates (may be empty).
  CRect SurfaceClip() const;

  // Cairo context on the target, identity transform, clipped to SurfaceClip(). Caller holds the lock.
  cairo_t* Cairo();
  void DropCaches();
};

// Limits `cr` (drawing in units) to the pixels the surface rectangle `r` covers, so that a clip
// ends on whole pixels at any scale.
void ClipToPixels(cairo_t* cr, const Surface& s, const CRect& r);

// Live DC lookups (null for unknown handles).
DCImpl* LookupDC(HDC h);

// Colour conversions between COLORREF and surface pixels.
inline std::uint32_t ToPixel(COLORREF c, bool mono) {
  const std::uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  if (mono) return (r + g + b) >= 3 * 128 ? 0xFFFFFFFFu : 0xFF000000u;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}
inline COLORREF ToColorRef(std::uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// Holds a surface's lock for one drawing call and marks it changed afterwards.
class DrawScope {
 public:
  explicit DrawScope(const DCImpl* dc);
  ~DrawScope();
  DrawScope(const DrawScope&) = delete;
  DrawScope& operator=(const DrawScope&) = delete;
  Surface* surface() const { return m_s; }
  explicit operator bool() const { return m_s && !m_clip.IsRectEmpty(); }
  const CRect& clip() const { return m_clip; }

 private:
  Surface* m_s;
  std::unique_lock<std::recursive_mutex> m_lock;
  CRect m_clip;
};

}  // namespace zorbel
