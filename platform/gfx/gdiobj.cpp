/*
 * Keeps GDI objects (pens, brushes, fonts, bitmaps) as heap objects whose address is their handle,
 * in a registry of live objects guarded by one recursive mutex, so a handle not in the registry is
 * rejected. A wrapper (CPen, CBrush, CFont, CBitmap) takes ownership through Adopt, which links
 * the object back to it; FromHandle returns that owner or a temporary wrapper made on demand.
 * Deleting an object clears its wrapper's handle, but an object still selected into a DC (counted
 * by Ref/Unref) is only marked, and the last Unref frees it. Stock objects and the default 1 x 1
 * bitmap are built once and DeleteObject refuses them.
 */
#include "platform/gfx/gdiobj.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/resources.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/internal/gdiinternal.h"
#include "platform/gfx/syscolor.h"

namespace zorbel::gdi {
namespace {

std::unordered_set<Object*>& Registry() {
  // Allocated once and never destroyed, so the set stays usable even while statics are torn down
  // at exit.
  static auto* r = new std::unordered_set<Object*>();
  return *r;
}

// Callers hold Mutex(). The temporary wrapper's handle is cleared before it is reset, so its
// destructor's DeleteObject finds no handle and does not come back here.
void Destroy(Object* o) {
  Registry().erase(o);
  if (o->temp) {
    o->temp->m_hObject = nullptr;  // the temporary wrapper never owns the object
    o->temp.reset();
  }
  if (o->wrapper) o->wrapper->m_hObject = nullptr;
  delete o;
}

// Returns nullptr for indices that have no stock object; Stock skips those slots.
std::unique_ptr<Object> MakeStock(int index) {
  auto pen = [](COLORREF c, UINT style) {
    auto p = std::make_unique<Pen>();
    p->color = c;
    p->style = style;
    return p;
  };
  auto brush = [](COLORREF c, UINT style) {
    auto b = std::make_unique<Brush>();
    b->color = c;
    b->style = style;
    return b;
  };
  auto font = [](int height, int weight) {
    auto f = std::make_unique<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(f->lf.lfFaceName, zorbel::kDialogFace);
    // The font is realized before being returned, and realized again by any case that changes its
    // face or pitch afterwards.
    RealizeFont(*f);
    return f;
  };
  switch (index) {
    case WHITE_BRUSH:
      return brush(RGB(255, 255, 255), BS_SOLID);
    case LTGRAY_BRUSH:
      return brush(RGB(192, 192, 192), BS_SOLID);
    case GRAY_BRUSH:
      return brush(RGB(128, 128, 128), BS_SOLID);
    case DKGRAY_BRUSH:
      return brush(RGB(64, 64, 64), BS_SOLID);
    case BLACK_BRUSH:
      return brush(RGB(0, 0, 0), BS_SOLID);
    case NULL_BRUSH:
      return brush(0, BS_NULL);
    case WHITE_PEN:
      return pen(RGB(255, 255, 255), PS_SOLID);
    case BLACK_PEN:
      return pen(RGB(0, 0, 0), PS_SOLID);
    case NULL_PEN:
      return pen(0, PS_NULL);
    // The system font is a bold sans with a 16-pixel cell; the GUI font an 8-point sans.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      return font(16, FW_BOLD);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
      auto f = font(16, FW_NORMAL);
      std::strcpy(f->lf.lfFaceName, "Liberation Mono");
      f->lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      RealizeFont(*f);
      return f;
    }
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      return font(-11, FW_NORMAL);
    default:
      return nullptr;
  }
}

}  // namespace

// Recursive because locked sections such as Detach, FromHandle and DeleteObject call Lookup, which
// locks again.
std::recursive_mutex& Mutex() {
  static auto* m = new std::recursive_mutex();
  return *m;
}

// A handle counts only while its pointer is in the registry; null or unregistered handles give
// nullptr.
Object* Lookup(HGDIOBJ h) {
  if (!h) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  Object* o = static_cast<Object*>(h);
  return Registry().count(o) ? o : nullptr;
}

// The registry takes over ownership; the handle is just the released pointer.
HGDIOBJ Register(std::unique_ptr<Object> o) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  Object* raw = o.release();
  Registry().insert(raw);
  return static_cast<HGDIOBJ>(raw);
}

HGDIOBJ HandleOf(const Object* o) { return const_cast<Object*>(o); }

void Ref(Object* o) {
  if (!o) return;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  ++o->selected;
}

// Frees the object once it is no longer selected anywhere, but only when DeleteObject already
// asked for it while it was selected.
void Unref(Object* o) {
  if (!o) return;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  if (--o->selected <= 0 && o->deletePending) Destroy(o);
}

Object* Stock(int index) {
  // Filled once, thread-safely, by call_once; the stock flag keeps DeleteObject from freeing
  // these.
  static Object* table[DEFAULT_GUI_FONT + 1] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i <= DEFAULT_GUI_FONT; ++i) {
      std::unique_ptr<Object> o = MakeStock(i);
      if (!o) continue;
      o->stock = true;
      table[i] = static_cast<Object*>(Register(std::move(o)));
    }
  });
  // Out-of-range indices and empty slots both give nullptr, so GetStockObject returns a null
  // handle.
  return index >= 0 && index <= DEFAULT_GUI_FONT ? table[index] : nullptr;
}

Bitmap* DefaultBitmap() {
  // The 1 x 1 monochrome bitmap a fresh memory DC holds; marked stock so it is never deleted.
  static Bitmap* bm = [] {
    auto b = std::make_unique<Bitmap>();
    b->surface = Surface::Create(1, 1, true);
    b->stock = true;
    return static_cast<Bitmap*>(Register(std::move(b)));
  }();
  return bm;
}

}  // namespace zorbel::gdi

using namespace zorbel;
using namespace zorbel::gdi;

// ---- CGdiObject ----

CGdiObject::~CGdiObject() { DeleteObject(); }

// Detach first breaks the wrapper link, so the global DeleteObject no longer writes to this
// wrapper; an object still selected in a DC then lives on until released.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

// Only clears the object's back link when this wrapper is its owner; the object itself stays
// registered and alive.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  if (h) {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    if (Object* o = Lookup(h); o && o->wrapper == this) o->wrapper = nullptr;
  }
  return h;
}

// Frees whatever this wrapper held before. A null handle, e.g. from a failed bitmap load, leaves
// the wrapper empty and returns FALSE.
BOOL CGdiObject::Adopt(HGDIOBJ h) {
  DeleteObject();
  if (!h) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  if (Object* o = Lookup(h)) o->wrapper = this;
  m_hObject = h;
  return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  Object* o = Lookup(h);
  if (!o) return nullptr;
  // The owning wrapper takes precedence; otherwise one temporary wrapper per object is made and
  // kept until Destroy clears it.
  if (o->wrapper) return o->wrapper;
  if (!o->temp) {
    switch (o->kind) {
      case Kind::Pen:
        o->temp = std::make_unique<CPen>();
        break;
      case Kind::Brush:
        o->temp = std::make_unique<CBrush>();
        break;
      case Kind::Font:
        o->temp = std::make_unique<CFont>();
        break;
      case Kind::Bitmap:
        o->temp = std::make_unique<CBitmap>();
        break;
    }
    o->temp->m_hObject = h;
  }
  return o->temp.get();
}

// ---- pens ----

namespace {
HGDIOBJ MakePen(UINT style, int width, COLORREF color) {
  auto p = std::make_unique<Pen>();
  // Styles past PS_INSIDEFRAME fall back to solid. Width is clamped to 0..1000 and 0 becomes 1, so
  // -5 gives a 1-pixel pen.
  p->style = style & PS_STYLE_MASK;
  if (p->style > PS_INSIDEFRAME) p->style = PS_SOLID;
  p->geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  p->endcap = style & PS_ENDCAP_MASK;
  p->width = std::clamp(width, 0, 1000);
  if (p->width == 0) p->width = 1;
  // Masking keeps only the RGB bytes of the colour.
  p->color = color & 0x00FFFFFF;
  return Register(std::move(p));
}
}  // namespace

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  return Adopt(MakePen(static_cast<UINT>(style), width, color));
}

// ---- brushes ----

namespace {
HGDIOBJ MakeBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<Brush>();
  // Every style other than BS_NULL becomes a solid brush.
  b->style = style == BS_NULL ? BS_NULL : BS_SOLID;
  b->color = color & 0x00FFFFFF;
  return Register(std::move(b));
}
}  // namespace

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Adopt(MakeBrush(BS_SOLID, color)); }

int CBrush::GetLogBrush(LOGBRUSH* lb) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), lb); }

// ---- fonts ----

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  // Copying at most LF_FACESIZE - 1 bytes into the zeroed struct leaves the name NUL-terminated.
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return Adopt(::CreateFontIndirect(lf)); }

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* pDC) {
  LOGFONT lf{};
  lf.lfHeight = pointSize;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* pDC) {
  if (!lf) return FALSE;
  LOGFONT copy = *lf;
  // Tenths of a point to device pixels, then to the DC's logical units (1:1 in text mapping).
  POINT pt{0, kLogicalDpi * copy.lfHeight / 720};
  POINT org{0, 0};
  if (pDC && pDC->GetSafeHdc()) {
    pDC->DPtoLP(&pt);
    // Converting the origin too and subtracting gives a length, unaffected by the window and
    // viewport origins.
    pDC->DPtoLP(&org);
  }
  const LONG h = pt.y - org.y;
  // The magnitude is taken so a flipped axis still yields a negative height, which LOGFONT reads
  // as character height rather than cell height.
  copy.lfHeight = -(h < 0 ? -h : h);
  return CreateFontIndirect(&copy);
}

int CFont::GetLogFont(LOGFONT* lf) const { return ::GetObject(m_hObject, sizeof(LOGFONT), lf); }

// ---- bitmaps ----

namespace {
HGDIOBJ MakeBitmap(std::shared_ptr<Surface> s) {
  if (!s) return nullptr;
  auto b = std::make_unique<Bitmap>();
  b->surface = std::move(s);
  return Register(std::move(b));
}

std::shared_ptr<Surface> LoadResourceBitmap(LPCTSTR resource) {
  if (!resource) return nullptr;
  std::string name;
  // An integer resource id becomes its decimal name, so id 130 is looked up as bitmaps/130.png.
  if (IS_INTRESOURCE(resource))
    name = std::to_string(reinterpret_cast<ULONG_PTR>(resource));
  else
    name = resource;
  const std::string path = FindResourceFile("bitmaps/" + name + ".png");
  // A missing file gives nullptr, which MakeBitmap turns into a null handle and LoadBitmap into
  // FALSE.
  return path.empty() ? nullptr : Surface::LoadPng(path.c_str());
}
}  // namespace

BOOL CBitmap::LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCE(resourceId)); }

BOOL CBitmap::LoadBitmap(LPCTSTR resourceName) {
  HGDIOBJ h = MakeBitmap(LoadResourceBitmap(resourceName));
  if (!h) return FALSE;
  return Adopt(h);
}

// Each call gets its own bitmap object, but all of them share one surface per id through weak
// pointers, so drawing into one shows in the others. When the last one goes the surface is freed
// and the next call loads it again; a failed load stores an empty slot and is retried.
BOOL CBitmap::LoadSharedBitmap(UINT resourceId) {
  static std::mutex lock;
  static std::unordered_map<UINT, std::weak_ptr<Surface>> loaded;
  std::shared_ptr<Surface> s;
  {
    std::lock_guard<std::mutex> hold(lock);
    std::weak_ptr<Surface>& slot = loaded[resourceId];
    s = slot.lock();
    if (!s) {
      s = LoadResourceBitmap(MAKEINTRESOURCE(resourceId));
      slot = s;
    }
  }
  HGDIOBJ h = MakeBitmap(std::move(s));
  if (!h) return FALSE;
  return Adopt(h);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0) return FALSE;
  // One plane of 1 bit makes a monochrome surface; all other depths are colour.
  const bool mono = planes * bitsPerPixel == 1;
  std::shared_ptr<Surface> s = Surface::Create(width, height, mono);
  if (!s) return FALSE;
  if (bits) {
    std::uint32_t* px = s->Pixels();
    const int stride = s->StrideWords();
    if (mono) {
      const BYTE* src = static_cast<const BYTE*>(bits);
      // Monochrome rows are padded to 16-bit words: width 10 takes 2 bytes per row, width 17 takes
      // 4.
      const int rowBytes = ((width + 15) / 16) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // The high bit is the leftmost pixel; a set bit is opaque white, a clear bit opaque
          // black.
          const bool on = (src[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
          px[y * stride + x] = on ? 0xFFFFFFFFu : 0xFF000000u;
        }
    } else if (bitsPerPixel == 32) {
      const std::uint32_t* src = static_cast<const std::uint32_t*>(bits);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) px[y * stride + x] = src[y * width + x] | 0xFF000000u;
    }
    // The pixels were written directly, so the surface is flagged as changed.
    s->MarkDirty();
  }
  return Adopt(MakeBitmap(std::move(s)));
}

// A compatible bitmap has the scale of what the DC draws on (a window's picture, or a bitmap of
// its own), so copies between them stay pixel for pixel; a fresh memory DC has the windows' scale.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
  bool mono = false;
  double scale = DrawingScale();
  if (pDC) {
    // The lock is held while reading the DC's selected bitmap and its attachment.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    CBitmap* current = pDC->GetCurrentBitmap();
    if (Bitmap* cur = current ? LookupAs<Bitmap>(current->m_hObject, Kind::Bitmap) : nullptr;
        cur && cur != DefaultBitmap()) {
      mono = cur->surface->IsMonochrome();
      scale = cur->surface->Scale();
    } else if (zorbel::DCImpl* d = pDC->Impl(); d && !d->memory && d->attached) {
      scale = d->attached->Scale();
    }
  }
  // Any non-positive size, e.g. 0 x 50, becomes 1 x 1.
  if (width <= 0 || height <= 0) width = height = 1;  // an empty request still gives a usable bitmap
  return Adopt(MakeBitmap(Surface::Create(width, height, mono, scale)));
}

int CBitmap::GetBitmap(BITMAP* bm) const { return ::GetObject(m_hObject, sizeof(BITMAP), bm); }

// ---- handle functions ----

HGDIOBJ GetStockObject(int index) { return HandleOf(Stock(index)); }

BOOL DeleteObject(HGDIOBJ h) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  Object* o = Lookup(h);
  // Stock and unknown handles are refused with FALSE.
  if (!o || o->stock) return FALSE;
  if (o->wrapper) o->wrapper->m_hObject = nullptr;
  o->wrapper = nullptr;
  if (o->selected > 0) {
    // The object is already cut off from its wrapper, so it can no longer be reached through that
    // wrapper.
    o->deletePending = true;  // the DC that holds it lets it go later
    return TRUE;
  }
  Destroy(o);
  return TRUE;
}

int GetObject(HGDIOBJ h, int count, LPVOID buffer) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  Object* o = Lookup(h);
  if (!o) return 0;
  auto copy = [&](const auto& value) -> int {
    const int n = static_cast<int>(sizeof(value));
    // A null buffer asks only for the size; a buffer smaller than that gets nothing and 0.
    if (!buffer) return n;
    if (count < n) return 0;
    std::memcpy(buffer, &value, sizeof(value));
    return n;
  };
  switch (o->kind) {
    case Kind::Pen: {
      const Pen* p = static_cast<Pen*>(o);
      // The pen width goes in the x member of the POINT; style, end cap and type are merged back
      // into one value.
      LOGPEN lp{p->style | p->endcap | (p->geometric ? PS_GEOMETRIC : 0u), {p->width, 0}, p->color};
      return copy(lp);
    }
    case Kind::Brush: {
      const Brush* b = static_cast<Brush*>(o);
      LOGBRUSH lb{b->style, b->color, 0};
      return copy(lb);
    }
    case Kind::Font:
      return copy(static_cast<Font*>(o)->lf);
    case Kind::Bitmap: {
      const Surface& s = *static_cast<Bitmap*>(o)->surface;
      BITMAP bm{};
      bm.bmWidth = s.Width();
      bm.bmHeight = s.Height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = s.IsMonochrome() ? 1 : 32;
      // These row widths match the padding CreateBitmap expects for monochrome bits and the packed
      // rows of 32-bit ones.
      bm.bmWidthBytes = s.IsMonochrome() ? ((s.Width() + 15) / 16) * 2 : s.Width() * 4;
      return copy(bm);
    }
  }
  return 0;
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto f = std::make_unique<Font>();
  f->lf = *lf;
  // The last byte is forced to NUL in case the caller's face name fills the whole array.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  RealizeFont(*f);
  return static_cast<HFONT>(Register(std::move(f)));
}

namespace zorbel {}  // namespace zorbel
