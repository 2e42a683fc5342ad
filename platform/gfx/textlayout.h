// Internal: per-thread Pango layout used to measure and draw text (Pango's font maps are per thread).
#pragma once

#include <string>
#include <vector>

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
  // A layout of one unwrapped line of `text` in `font`, valid until the next call. The layouts of
  // the last few texts are kept, so a text drawn again (a label on every repaint, a line of a tip
  // that did not change) is neither broken nor shaped again.
  PangoLayout* Prepare(PangoFontDescription* font, const std::string& text, bool underline, bool strike,
                       int underlineAt = -1);
  static int Width(PangoLayout* l);

 private:
  struct Kept {
    PangoFontDescription* font = nullptr;  // a copy of the caller's
    std::string text;
    bool underline = false, strike = false;
    int underlineAt = -1;
    PangoLayout* layout = nullptr;
    unsigned lastUse = 0;
  };
  static constexpr std::size_t kKeptLayouts = 32;

  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  PangoLayout* m_layout;
  std::vector<Kept> m_kept;
  unsigned m_uses = 0;
};

}  // namespace zorbel
