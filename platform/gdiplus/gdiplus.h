// The anti-aliased drawing subset: a graphics object over a device context or a bitmap with alpha,
// pens and brushes with alpha, linear gradients, polylines, closed cardinal curves, ellipses, text
// and bitmaps drawn over what is there.
//
// Coordinates are the DC's logical coordinates at the time the Graphics object is made; pixel
// centres lie on whole numbers, so a one-pixel horizontal line at y = 10 fills row 10 exactly.
// Drawing is clipped to the DC's clip and to SetClip. Each call holds the surface's lock.
// Non-finite or absurdly large coordinates make a call return InvalidParameter and draw nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/core/types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _PangoFontDescription PangoFontDescription;
namespace zorbel {
class Surface;
}

namespace Gdiplus {

typedef float REAL;
typedef int INT;
typedef DWORD ARGB;
typedef unsigned int UINT32;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};

enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
  SmoothingModeAntiAlias8x8 = 5,
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1 };
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};
enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
enum WrapMode {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4
};

class Color {
 public:
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  Color(ARGB argb) : m_argb(argb) {}
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }

 private:
  ARGB m_argb;
};

struct PointF {
  REAL X = 0, Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Point {
  INT X = 0, Y = 0;
  Point() = default;
};
struct RectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
};
struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
};

struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Brush {
 public:
  virtual ~Brush() = default;
  // Internal: a new Cairo source for this brush (caller destroys it).
  virtual cairo_pattern_t* MakePattern() const = 0;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : m_color(color) {}
  cairo_pattern_t* MakePattern() const override;

 private:
  Color m_color;
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
  cairo_pattern_t* MakePattern() const override;

 private:
  PointF m_p1, m_p2;
  Color m_c1, m_c2;
};

class Bitmap;

// Fills with a picture, its top-left pixel at the brush's origin (0, 0 unless translated) and
// repeated beyond its edges (WrapModeTile) or not (WrapModeClamp: nothing outside it). A fill that
// looks the same every time (a gradient over a fixed area) is drawn once into the picture and then
// only copied, pixel for pixel, under the shapes filled with the brush.
class TextureBrush : public Brush {
 public:
  explicit TextureBrush(Bitmap* image, WrapMode wrap = WrapModeTile);
  cairo_pattern_t* MakePattern() const override;
  Status TranslateTransform(REAL dx, REAL dy);

 private:
  std::shared_ptr<zorbel::Surface> m_surface;
  WrapMode m_wrap;
  REAL m_dx = 0, m_dy = 0;
};

class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f);
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  REAL GetWidth() const { return m_width; }
  const Brush* GetBrushInternal() const { return m_brush.get(); }

 private:
  std::unique_ptr<Brush> m_brush;
  REAL m_width;
};

class Font {
 public:
  Font(const char* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  INT GetStyle() const { return m_style; }
  BOOL IsAvailable() const { return m_desc != nullptr; }
  PangoFontDescription* DescriptionInternal() const { return m_desc; }
  REAL PixelSizeInternal() const { return m_px; }

 private:
  void Init(const std::string& family, REAL emSize, INT style, Unit unit);
  PangoFontDescription* m_desc = nullptr;
  REAL m_size = 0, m_px = 0;
  INT m_style = 0;
  Unit m_unit = UnitPoint;
};

class StringFormat {
 public:
  // The format flags and the language change nothing in what the program draws.
  explicit StringFormat(INT formatFlags = 0, WORD language = 0) {
    (void)formatFlags;
    (void)language;
  }
  Status SetAlignment(StringAlignment a) {
    m_align = a;
    return Ok;
  }
  Status SetLineAlignment(StringAlignment a) {
    m_lineAlign = a;
    return Ok;
  }
  StringAlignment GetAlignment() const { return m_align; }
  StringAlignment GetLineAlignment() const { return m_lineAlign; }

 private:
  StringAlignment m_align = StringAlignmentNear;
  StringAlignment m_lineAlign = StringAlignmentNear;
};

// A picture with alpha, transparent when made: drawn on through a Graphics object made on it, and
// drawn over other pictures with DrawImage, so a figure drawn again and again is drawn only once.
class Bitmap {
 public:
  Bitmap(INT width, INT height);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  UINT GetWidth() const;
  const std::shared_ptr<zorbel::Surface>& SurfaceInternal() const { return m_surface; }

 private:
  std::shared_ptr<zorbel::Surface> m_surface;
};

class Graphics {
 public:
  explicit Graphics(HDC hdc);
  explicit Graphics(Bitmap* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status SetSmoothingMode(SmoothingMode mode);
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace);
  // Fills the clip area with the colour; the surface has no alpha, so alpha is multiplied out
  // (a fully transparent colour gives black).
  Status Clear(const Color& color);

  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  // A closed cardinal spline through the points (tension 0.5 by default).
  Status FillClosedCurve(const Brush* brush, const PointF* points, INT count,
                         FillMode mode = FillModeAlternate, REAL tension = 0.5f);
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h);
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h);
  // The bitmap with its top-left pixel at (x, y), over what is there.
  Status DrawImage(Bitmap* image, INT x, INT y);
  // UTF-8 text; length -1 means up to the terminating NUL.
  Status DrawString(const char* text, INT length, const Font* font, const RectF& layout,
                    const StringFormat* format, const Brush* brush);

  struct Impl;

 private:
  std::unique_ptr<Impl> m;
  Status m_status = Ok;
  SmoothingMode m_smoothing = SmoothingModeDefault;
};

}  // namespace Gdiplus
