// Internal: per-thread Pango layout used to measure and draw text (Pango's font maps are per thread).
#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMap PangoFontMap;

namespace zorbel {

class TextTools {
 public:
  static TextTools& ForThread();
  // Lays text out with the fonts of `map`; null means the thread's own default map, once the
  // font set-up is through.
  explicit TextTools(PangoFontMap* map = nullptr);
  ~TextTools();
  TextTools(const TextTools&) = delete;
  TextTools& operator=(const TextTools&) = delete;

  PangoLayout* Layout() { return m_layout; }
  // Resets the layout to one unwrapped line of `text` in `font`.
  PangoLayout* Prepare(PangoFontDescription* font, const std::string& text, bool underline, bool strike,
                       int underlineAt = -1);
  static int Width(PangoLayout* l);

 private:
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  PangoLayout* m_layout;
};

}  // namespace zorbel
