// Block transfers: BitBlt and StretchBlt with ternary raster operations.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/surface.h"

using namespace zorbel;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Result of the ternary operation `code` (bit (P<<2 | S<<1 | D) of it gives each result bit).
inline std::uint32_t Rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0xCC:
      return s;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x66:
      return s ^ d;
    case 0xF0:
      return p;
    case 0x55:
      return ~d | kBlack;
    case 0x00:
      return kBlack;
    case 0xFF:
      return kWhite;
    default:
      break;
  }
  std::uint32_t r = 0;
  for (unsigned k = 0; k < 8; ++k) {
    if (!((code >> k) & 1)) continue;
    r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
  }
  return r | kBlack;
}

inline bool UsesSource(unsigned code) { return ((code >> 2) ^ code) & 0x33; }
inline bool UsesPattern(unsigned code) { return ((code >> 4) ^ code) & 0x0F; }

struct Axis {
  int dst0 = 0, len = 0;     // destination start (surface) and length
  int src0 = 0, srcLen = 0;  // source start (surface) and length
  bool flip = false;
  int Source(int i) const {  // source coordinate of destination index i
    int j = static_cast<int>((static_cast<long long>(i) * srcLen) / len);
    if (flip) j = srcLen - 1 - j;
    return src0 + j;
  }
};

// One axis of a transfer in pixels, from units: the destination `d`, `dl` long, at `ds` pixels to
// the unit and the source `s`, `sl` long, at `ss`. A copy between pictures of one scale takes as
// many pixels as it gives, so it stays a copy at any scale.
Axis MakeAxis(int d, int dl, double ds, int s, int sl, double ss) {
  Axis a;
  if (dl < 0) d += dl, dl = -dl, a.flip = !a.flip;
  if (sl < 0) s += sl, sl = -sl, a.flip = !a.flip;
  a.dst0 = DeviceEdge(d, ds);
  a.len = DeviceEdge(d + dl, ds) - a.dst0;
  a.src0 = DeviceEdge(s, ss);
  a.srcLen = ds == ss && dl == sl ? a.len : DeviceEdge(s + sl, ss) - a.src0;
  return a;
}

// A colour picture enlarged or reduced onto one of another scale (a bitmap of the program's
// resources onto a window drawn at the desktop's scale): smoothly, as a picture is scaled, the
// source's edge pixels carried outwards. Both surfaces locked and flushed.
void CopySmoothly(Surface& dst, const CRect& target, const Axis& ax, const Axis& ay, const Surface& src) {
  if (ax.srcLen <= 0 || ay.srcLen <= 0 || ax.src0 < 0 || ay.src0 < 0 ||
      ax.src0 + ax.srcLen > src.PixelWidth() || ay.src0 + ay.srcLen > src.PixelHeight())
    return;
  // Both seen as plain pixels: this copy does its own scaling.
  cairo_surface_t* from = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(src.Pixels()) +
                                       ay.src0 * src.StrideWords() + ax.src0),
      CAIRO_FORMAT_ARGB32, ax.srcLen, ay.srcLen, src.StrideWords() * 4);
  cairo_surface_t* to =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(dst.Pixels()), CAIRO_FORMAT_ARGB32,
                                          dst.PixelWidth(), dst.PixelHeight(), dst.StrideWords() * 4);
  cairo_t* cr = cairo_create(to);
  cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
  cairo_clip(cr);
  cairo_translate(cr, ax.dst0, ay.dst0);
  cairo_scale(cr, static_cast<double>(ax.len) / ax.srcLen, static_cast<double>(ay.len) / ay.srcLen);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(to);
  cairo_surface_destroy(from);
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, DWORD rop) {
  return StretchBlt(x, y, width, height, pSrcDC, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* pSrcDC, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  DCImpl* d = m_impl;
  if (!d) return FALSE;
  // Keep all arithmetic below far from overflow, whatever the caller passed.
  auto lim = [](int& v) { v = std::clamp(v, -(1 << 28), 1 << 28); };
  for (int* v : {&x, &y, &width, &height, &xSrc, &ySrc, &srcWidth, &srcHeight}) lim(*v);
  const unsigned code = (rop >> 16) & 0xFF;
  const bool needSource = UsesSource(code);
  DCImpl* s = needSource && pSrcDC ? pSrcDC->m_impl : nullptr;
  if (needSource && !s) return FALSE;
  if (width == 0 || height == 0 || (needSource && (srcWidth == 0 || srcHeight == 0))) return TRUE;

  std::shared_ptr<Surface> dst = d->TargetShared();
  std::shared_ptr<Surface> src = s ? s->TargetShared() : nullptr;
  if (!dst || (needSource && !src)) return FALSE;

  // Both locks at once so that two threads blitting in opposite directions cannot deadlock.
  std::unique_lock<std::recursive_mutex> ld(dst->Mutex(), std::defer_lock);
  if (src && src != dst) {
    std::unique_lock<std::recursive_mutex> ls(src->Mutex(), std::defer_lock);
    std::lock(ld, ls);
    ls.release();  // unlocked by hand below
  } else {
    ld.lock();
  }
  struct SrcUnlock {
    Surface* s;
    ~SrcUnlock() {
      if (s) s->Mutex().unlock();
    }
  } srcUnlock{src && src != dst ? src.get() : nullptr};

  dst->Flush();
  if (src) src->Flush();

  if (!needSource) srcWidth = width, srcHeight = height;
  const double ds = dst->Scale(), ss = src ? src->Scale() : ds;
  const Axis ax = MakeAxis(x + d->OffX(), width, ds, s ? xSrc + s->OffX() : 0, srcWidth, ss);
  const Axis ay = MakeAxis(y + d->OffY(), height, ds, s ? ySrc + s->OffY() : 0, srcHeight, ss);
  const CRect unitClip = d->SurfaceClip();
  const SurfaceRect pixelClip = dst->ToPixels(unitClip.left, unitClip.top, unitClip.right, unitClip.bottom);
  const CRect target = CRect(ax.dst0, ay.dst0, ax.dst0 + ax.len, ay.dst0 + ay.len) &
                       CRect(pixelClip.left, pixelClip.top, pixelClip.right, pixelClip.bottom);
  if (target.IsRectEmpty()) return TRUE;

  const bool dstMono = dst->IsMonochrome();
  const bool srcMono = src && src->IsMonochrome();
  const std::uint32_t srcBk = s ? ToPixel(s->st.bk, false) & 0x00FFFFFFu : 0;
  const std::uint32_t monoOn = ToPixel(d->st.bk, dstMono), monoOff = ToPixel(d->st.text, dstMono);
  std::uint32_t pattern = kBlack;
  if (UsesPattern(code) && d->st.brush && !d->st.brush->IsNull())
    pattern = ToPixel(d->st.brush->color, dstMono);

  // A source inside the destination surface is read from a copy, so overlapping blits work.
  std::vector<std::uint32_t> copy;
  const std::uint32_t* sp = nullptr;
  int sStride = 0, sW = 0, sH = 0;
  if (src && code == 0xCC && ds != ss && !srcMono && !dstMono && !ax.flip && !ay.flip && src != dst) {
    CopySmoothly(*dst, target, ax, ay, *src);
    dst->MarkDirty();
    return TRUE;
  }
  if (src) {
    sW = src->PixelWidth();
    sH = src->PixelHeight();
    sStride = src->StrideWords();
    sp = src->Pixels();
    if (src == dst) {
      copy.assign(sp, sp + static_cast<size_t>(sStride) * sH);
      sp = copy.data();
    }
  }

  auto convert = [&](std::uint32_t v) -> std::uint32_t {
    if (srcMono && !dstMono) return (v & 0x00FFFFFFu) ? monoOn : monoOff;
    if (!srcMono && dstMono) return (v & 0x00FFFFFFu) == srcBk ? kWhite : kBlack;
    return v | kBlack;
  };

  std::uint32_t* dp = dst->Pixels();
  const int dStride = dst->StrideWords();
  const bool plainCopy = code == 0xCC && src && srcMono == dstMono && !ax.flip && ax.len == ax.srcLen;
  for (int ty = target.top; ty < target.bottom; ++ty) {
    const int sy = src ? ay.Source(ty - ay.dst0) : 0;
    if (src && (sy < 0 || sy >= sH)) continue;
    std::uint32_t* row = dp + ty * dStride;
    if (plainCopy) {
      // Unstretched copy: one run per row, limited to the source's columns.
      const int sx0 = ax.src0 + (target.left - ax.dst0);
      const int from = std::max(target.left, target.left - sx0);
      const int to = std::min(target.right, target.left + (sW - sx0));
      if (from < to)
        std::memcpy(row + from, sp + sy * sStride + sx0 + (from - target.left),
                    static_cast<size_t>(to - from) * sizeof(std::uint32_t));
      continue;
    }
    for (int tx = target.left; tx < target.right; ++tx) {
      std::uint32_t sv = 0;
      if (src) {
        const int sx = ax.Source(tx - ax.dst0);
        if (sx < 0 || sx >= sW) continue;
        sv = convert(sp[sy * sStride + sx]);
      }
      row[tx] = Rop3(code, pattern, sv, row[tx]);
    }
  }
  dst->MarkDirty();
  return TRUE;
}
