// Internal: the objects behind GDI handles. Only platform/gfx and platform/gdiplus include this.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/gfx/gdiobj.h"
#include "platform/gfx/surface.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace zorbel::gdi {

enum class Kind { Pen, Brush, Font, Bitmap };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  const Kind kind;
  bool stock = false;
  int selected = 0;                  // references held by device contexts (current and saved states)
  bool deletePending = false;        // deleted while selected: goes when the last reference does
  CGdiObject* wrapper = nullptr;     // the C++ object that owns the handle, if any
  std::unique_ptr<CGdiObject> temp;  // wrapper handed out by FromHandle otherwise
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  UINT style = PS_SOLID;  // PS_STYLE_MASK part
  int width = 1;
  COLORREF color = 0;
  bool geometric = false;
  UINT endcap = PS_ENDCAP_ROUND;
  bool IsNull() const { return style == PS_NULL; }
  // One-pixel lines drawn by the pixel rules (cosmetic, or geometric of width 0 or 1).
  bool IsThin() const { return width <= 1; }
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  bool IsNull() const { return style == BS_NULL; }
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  ~Font() override;
  LOGFONT lf{};
  PangoFontDescription* desc = nullptr;  // immutable once made, shared by every thread
  double emPx = 12;
  // Taken from the loaded font on first use (MeasuredFont): loading it costs a font match, and
  // most fonts are made with their windows long before they measure or draw anything.
  int cellHeight = 15, ascent = 12, descent = 3;
  int aveCharWidth = 6, maxCharWidth = 12;
  std::once_flag measured;
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  std::shared_ptr<Surface> surface;
};

// Guards the handle registry, selection counts and wrappers.
std::recursive_mutex& Mutex();
// The live object behind a handle, or null. Hold Mutex() or a reference while using it.
Object* Lookup(HGDIOBJ h);
template <class T>
T* LookupAs(HGDIOBJ h, Kind k) {
  Object* o = Lookup(h);
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
HGDIOBJ Register(std::unique_ptr<Object> o);
HGDIOBJ HandleOf(const Object* o);
void Ref(Object* o);
void Unref(Object* o);
Object* Stock(int index);
// The 1 x 1 monochrome bitmap a fresh memory DC holds.
Bitmap* DefaultBitmap();

// Fills in the measurements and the Pango description of a font from its LOGFONT.
void RealizeFont(Font& f);
// `f` with its cell and character sizes taken; safe from any thread.
Font& MeasuredFont(Font& f);

}  // namespace zorbel::gdi
