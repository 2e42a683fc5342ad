// A pixel surface: the picture behind a window, a memory bitmap or a 1-bit mask.
//
// Pixels are 32-bit words 0xAARRGGBB (a Cairo ARGB32 image surface); our drawing keeps alpha at
// 0xFF so every surface is opaque like a screen. A monochrome surface stores 1 as white and 0 as
// black. Each surface carries a recursive lock: device contexts hold it while they draw, and a
// presenter that reads the pixels of a window surface from another thread must hold it too.
//
// A surface has a scale: its pictures are `scale` device pixels to each unit of the 96-dpi
// coordinates everything above draws in. Width() and Height() are in those units; the pixels are
// PixelWidth() x PixelHeight(). Cairo draws through the scale (text, curves and lines come out at
// the device's resolution); pixel-exact work maps each unit's edges with DeviceEdge, so areas that
// touch in units touch in pixels too.
//
// A window's surface may keep its pixels in memory it shares with the display server (see
// PixelStore), so the picture exists once: we draw into it and the server reads from it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;

namespace zorbel {

// Memory outside our heap that holds a surface's pixels and that someone else reads too (a
// display server reading a segment it shares with us), possibly after we handed them over. The
// surface made over it keeps it for its lifetime.
class PixelStore {
 public:
  virtual ~PixelStore() = default;
  virtual std::uint32_t* Words() = 0;
  virtual int StrideWords() const = 0;
  // Returns once the other reader is done with the pixels it was last given: they may change.
  virtual void AwaitReader() = 0;
};

// The scale at which window pictures and the program's own off-screen pictures are made: 1 until
// the display sets its own at start.
double DrawingScale();
void SetDrawingScale(double scale);

// The device pixels of `units` at `scale`: the pixel edge a unit edge falls on (halves up).
int DeviceEdge(int units, double scale);
// The unit drawn on device pixel `pixel` at `scale` (DeviceEdge's inverse): where a pointer on that
// pixel points, so that it lands on what is drawn under it.
int UnitAtPixel(int pixel, double scale);
// The pixel count that holds `units` whole units at `scale`.
int DevicePixels(int units, double scale);
// The nearest unit edge at or before `units` that falls on a pixel edge at `scale` without
// rounding (each one at a whole scale, every second at 1.5, every fourth at 1.25, every twentieth
// at 0.85). A picture whose
// corner stands there in a window maps every unit to the pixels the window maps it to, so copies
// between the two move no edge; `units` itself where no such edge is near.
int WholePixelUnit(int units, double scale);

struct SurfaceRect {
  int left, top, right, bottom;
};

class Surface {
 public:
  // A new surface of at least 1 x 1 units, filled with black (colour) or 0 (monochrome);
  // null when the size is beyond what a picture can sensibly be (256 MB).
  static std::shared_ptr<Surface> Create(int width, int height, bool monochrome = false, double scale = 1);
  // A colour picture drawn only through Cairo (never pixel by pixel): as Create, but Cairo's units
  // span its pixels exactly, so a picture whose size at the scale is no whole number of pixels
  // (one unit at 1.5) is still whole when it is shown or repeated as a pattern.
  static std::shared_ptr<Surface> CreatePicture(int width, int height, double scale);
  // A colour surface of width x height units over `store` (rows of at least the pixel width in
  // words, as many rows as the pixel height), filled with black; null when Cairo cannot use the
  // memory.
  static std::shared_ptr<Surface> CreateOver(std::unique_ptr<PixelStore> store, int width, int height,
                                             double scale = 1);
  // Reads a PNG file; null when the file is missing or not a readable PNG.
  static std::shared_ptr<Surface> LoadPng(const char* path);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int PixelWidth() const { return m_pixelWidth; }
  int PixelHeight() const { return m_pixelHeight; }
  double Scale() const { return m_scale; }
  bool IsMonochrome() const { return m_mono; }
  // A rectangle in units as the pixels it covers. Below scale 1 a unit may lie between two pixel
  // edges: a rectangle of units then keeps one pixel (a thin line stays), inside the picture.
  SurfaceRect ToPixels(int left, int top, int right, int bottom) const;

  // Row-major pixels (PixelWidth() x PixelHeight()); StrideWords() words per row. Call Flush() before and
  // MarkDirty() after touching pixels directly while Cairo may be drawing on the surface too. Flush also
  // waits for the other reader of a PixelStore to finish with the last pixels it was given.
  std::uint32_t* Pixels() { return m_pixels; }
  const std::uint32_t* Pixels() const { return m_pixels; }
  int StrideWords() const { return m_stride; }
  std::uint32_t Pixel(int x, int y) const { return m_pixels[y * m_stride + x]; }
  void Flush();
  void MarkDirty();

  std::recursive_mutex& Mutex() { return m_mutex; }
  cairo_surface_t* CairoSurface() { return m_cairo; }
  // The memory the pixels live in when it is not our own; null for a plain surface.
  PixelStore* Store() const { return m_store.get(); }

  // Writes the surface as a PNG file; false on failure.
  bool WritePng(const char* path);

 private:
  Surface() = default;
  // Takes `cs` (a created image surface of width x height units at `scale`) and fills it with
  // opaque black.
  static std::shared_ptr<Surface> Adopt(cairo_surface_t* cs, bool monochrome, int width, int height,
                                        double scale);
  cairo_surface_t* m_cairo = nullptr;
  std::unique_ptr<PixelStore> m_store;  // outlives m_cairo, which draws into it
  std::uint32_t* m_pixels = nullptr;
  int m_width = 0, m_height = 0, m_stride = 0;
  int m_pixelWidth = 0, m_pixelHeight = 0;
  double m_scale = 1;
  bool m_mono = false;
  std::recursive_mutex m_mutex;
};

}  // namespace zorbel
