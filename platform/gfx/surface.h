// A pixel surface: the picture behind a window, a memory bitmap or a 1-bit mask.
//
// Pixels are 32-bit words 0xAARRGGBB (a Cairo ARGB32 image surface); our drawing keeps alpha at
// 0xFF so every surface is opaque like a screen. A monochrome surface stores 1 as white and 0 as
// black. Each surface carries a recursive lock: device contexts hold it while they draw, and a
// presenter that reads the pixels of a window surface from another thread must hold it too.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;

namespace zorbel {

class Surface {
 public:
  // A new surface of at least 1 x 1 pixels, filled with black (colour) or 0 (monochrome);
  // null when the size is beyond what a picture can sensibly be (256 MB).
  static std::shared_ptr<Surface> Create(int width, int height, bool monochrome = false);
  // Reads a PNG file; null when the file is missing or not a readable PNG.
  static std::shared_ptr<Surface> LoadPng(const char* path);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsMonochrome() const { return m_mono; }

  // Row-major pixels; StrideWords() words per row. Call Flush() before and MarkDirty() after
  // touching pixels directly while Cairo may be drawing on the surface too.
  std::uint32_t* Pixels() { return m_pixels; }
  const std::uint32_t* Pixels() const { return m_pixels; }
  int StrideWords() const { return m_stride; }
  std::uint32_t Pixel(int x, int y) const { return m_pixels[y * m_stride + x]; }
  void Flush();
  void MarkDirty();

  std::recursive_mutex& Mutex() { return m_mutex; }
  cairo_surface_t* CairoSurface() { return m_cairo; }

  // Writes the surface as a PNG file; false on failure.
  bool WritePng(const char* path);

 private:
  Surface() = default;
  cairo_surface_t* m_cairo = nullptr;
  std::uint32_t* m_pixels = nullptr;
  int m_width = 0, m_height = 0, m_stride = 0;
  bool m_mono = false;
  std::recursive_mutex m_mutex;
};

}  // namespace zorbel
