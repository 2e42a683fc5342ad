// Fonts and text output (Pango on Cairo).
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/internal/dcinternal.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/textlayout.h"

namespace zorbel {
namespace {

// Chinese text is never in the Latin faces; this family draws it in every font.
constexpr const char* kCjkFallback = "WenQuanYi Micro Hei";

std::string FamilyFor(const LOGFONT& lf) {
  std::string face = lf.lfFaceName;
  if (face.empty()) {
    const BYTE family = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
      face = "Liberation Mono";
    else if (family == FF_ROMAN)
      face = "Liberation Serif";
    else
      face = kDialogFace;
  }
  return face + "," + kCjkFallback;
}

// How every layout of ours reads text: at 96 DPI, grey anti-aliasing, slight hinting, hinted
// metrics.
void SetUpContext(PangoContext* ctx) {
  pango_cairo_context_set_resolution(ctx, kLogicalDpi);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
}

// Cell height (ascent + descent) per pixel of em, per family list, measured once.
std::mutex& CellCacheMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::string, double>& CellCache() {
  static std::map<std::string, double> cache;
  return cache;
}

double MeasureCellPerEm(PangoFontMap* map, const std::string& family) {
  double ratio = 1.15;
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, 1000.0 * PANGO_SCALE);
  PangoContext* ctx = pango_font_map_create_context(map);
  if (PangoFont* font = pango_context_load_font(ctx, d)) {
    PangoFontMetrics* m = pango_font_get_metrics(font, nullptr);
    const double cell = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) /
                        static_cast<double>(PANGO_SCALE);
    if (cell > 100) ratio = cell / 1000.0;
    pango_font_metrics_unref(m);
    g_object_unref(font);
  }
  g_object_unref(ctx);
  pango_font_description_free(d);
  std::lock_guard<std::mutex> lock(CellCacheMutex());
  CellCache()[family] = ratio;
  return ratio;
}

// A family's cell height per pixel of em, measured through `map`, or through the default map
// once the font set-up is through where null.
double CellPerEm(const std::string& family, PangoFontMap* map = nullptr);
// The em size in pixels of a font (a positive height is the cell's, in the family's own
// proportion through `map` as above) and its Pango description.
PangoFontDescription* DescribeFont(const LOGFONT& lf, PangoFontMap* map, double* emPx, int* cellHeight);

// Fontconfig's set-up, and a font map that has already opened the faces of the dialog font (the
// Latin face, regular and bold, and the Chinese fallback) and of the fonts the program named
// ahead: opening them is most of what the first text of a window costs. The first thread to lay
// out text takes that map as its own.
struct FontSetUp {
  std::mutex mutex;
  std::condition_variable done;
  bool started = false;
  bool running = false;
  PangoFontMap* readyMap = nullptr;
};

// Never destroyed: a set-up still running when the program ends must find it.
FontSetUp& TheFontSetUp() {
  static FontSetUp* setUp = new FontSetUp;
  return *setUp;
}

// Opens in `map` the dialog font (the dialog templates' 9 points, regular and bold) and each font
// of `ahead` as a first measure and layout would: the font set with its Chinese fallback, and
// the font's metrics.
PangoFontMap* MakeReadyFontMap(const std::vector<LOGFONT>& ahead) {
  PangoFontMap* map = pango_cairo_font_map_new();
  std::vector<LOGFONT> fonts;
  LOGFONT dialog{};
  std::strcpy(dialog.lfFaceName, kDialogFace);
  dialog.lfHeight = -static_cast<LONG>(std::lround(9.0 * kLogicalDpi / 72));
  for (LONG weight : {FW_NORMAL, FW_BOLD}) {
    dialog.lfWeight = weight;
    fonts.push_back(dialog);
  }
  fonts.insert(fonts.end(), ahead.begin(), ahead.end());
  {
    TextTools tools(map);  // as every thread's own lays text out
    for (const LOGFONT& lf : fonts) {
      CellPerEm(FamilyFor(lf), map);  // which a font without a cell height measures first
      double emPx = 0;
      int cellHeight = 0;
      PangoFontDescription* d = DescribeFont(lf, map, &emPx, &cellHeight);
      if (PangoFont* font = pango_context_load_font(pango_layout_get_context(tools.Layout()), d)) {
        pango_font_metrics_unref(pango_font_get_metrics(font, nullptr));
        g_object_unref(font);
      }
      TextTools::Width(tools.Prepare(d, "Ag0 \xE4\xB8\xAD", false, false));  // and one Chinese character
      pango_font_description_free(d);
    }
  }
  return map;
}

// Pango would read fontconfig's set-up itself; a second reading beside ours would only double the
// work. Every thread calls this before its first use of Pango.
void WaitForFontSetUp() {
  thread_local bool waited = false;
  if (waited) return;
  waited = true;
  FontSetUp& s = TheFontSetUp();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.done.wait(lock, [&s] { return !s.running; });
  if (PangoFontMap* map = std::exchange(s.readyMap, nullptr)) {
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    g_object_unref(map);
  }
}

double CellPerEm(const std::string& family, PangoFontMap* map) {
  {
    std::lock_guard<std::mutex> lock(CellCacheMutex());
    auto it = CellCache().find(family);
    if (it != CellCache().end()) return it->second;
  }
  if (!map) {
    WaitForFontSetUp();
    map = pango_cairo_font_map_get_default();
  }
  return MeasureCellPerEm(map, family);
}

PangoFontDescription* DescribeFont(const LOGFONT& lf, PangoFontMap* map, double* emPx, int* cellHeight) {
  const std::string family = FamilyFor(lf);
  if (lf.lfHeight > 0) {
    *cellHeight = std::min<LONG>(lf.lfHeight, 2000);
    *emPx = *cellHeight / CellPerEm(family, map);
  } else {
    *emPx = lf.lfHeight < 0 ? std::min<double>(-static_cast<double>(lf.lfHeight), 2000) : 12.0;
  }
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(d, *emPx * PANGO_SCALE);
  return d;
}

}  // namespace

void StartFontSetUp(std::vector<LOGFONT> ahead) {
  FontSetUp& s = TheFontSetUp();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.started) return;
    s.started = s.running = true;
  }
  std::thread([&s, ahead = std::move(ahead)] {
    FcInit();
    PangoFontMap* map = MakeReadyFontMap(ahead);
    std::lock_guard<std::mutex> lock(s.mutex);
    s.readyMap = map;
    s.running = false;
    s.done.notify_all();
  }).detach();
}

// ---- per-thread layout tools ----

TextTools& TextTools::ForThread() {
  thread_local TextTools tools;
  return tools;
}

TextTools::TextTools(PangoFontMap* map) {
  if (!map) {
    WaitForFontSetUp();
    map = pango_cairo_font_map_get_default();
  }
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  m_cr = cairo_create(m_surface);
  PangoContext* ctx = pango_font_map_create_context(map);
  pango_cairo_update_context(m_cr, ctx);
  SetUpContext(ctx);
  m_layout = pango_layout_new(ctx);
  g_object_unref(ctx);
}

TextTools::~TextTools() {
  for (Kept& k : m_kept) {
    g_object_unref(k.layout);
    if (k.font) pango_font_description_free(k.font);
  }
  g_object_unref(m_layout);
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

PangoLayout* TextTools::Prepare(PangoFontDescription* font, const std::string& text, bool underline,
                                bool strike, int underlineAt) {
  if (underlineAt < 0 || underlineAt >= static_cast<int>(text.size())) underlineAt = -1;
  ++m_uses;
  auto reset = [](PangoLayout* l) {
    // What callers may have changed since: each call is a no-op where nothing was.
    pango_layout_set_width(l, -1);
    pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_single_paragraph_mode(l, TRUE);
    return l;
  };
  for (Kept& k : m_kept)
    if (k.text == text && k.underline == underline && k.strike == strike && k.underlineAt == underlineAt &&
        (k.font == font || (k.font && font && pango_font_description_equal(k.font, font)))) {
      k.lastUse = m_uses;
      return reset(k.layout);
    }
  // A new text takes a new layout while there are few, else the one unused longest.
  if (m_kept.size() < kKeptLayouts) {
    m_kept.push_back(Kept{});
    m_kept.back().layout = pango_layout_new(pango_layout_get_context(m_layout));
  }
  Kept& k = *std::min_element(m_kept.begin(), m_kept.end(),
                              [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
  if (k.font) pango_font_description_free(k.font);
  k.font = font ? pango_font_description_copy(font) : nullptr;
  k.text = text;
  k.underline = underline;
  k.strike = strike;
  k.underlineAt = underlineAt;
  k.lastUse = m_uses;
  PangoLayout* l = reset(k.layout);
  pango_layout_set_font_description(l, font);
  // Text from outside may hold broken UTF-8; show replacement marks rather than fail.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(l, valid, -1);
    g_free(valid);
  }
  PangoAttrList* attrs = pango_attr_list_new();
  if (underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (strike) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  if (underlineAt >= 0) {
    PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    a->start_index = static_cast<guint>(underlineAt);
    const char* next = g_utf8_next_char(text.data() + underlineAt);
    a->end_index = static_cast<guint>(next - text.data());
    pango_attr_list_insert(attrs, a);
  }
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
  return l;
}

int TextTools::Width(PangoLayout* l) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(l, nullptr, &logical);
  return logical.width;
}

// ---- fonts ----

namespace gdi {

Font::~Font() {
  if (desc) pango_font_description_free(desc);
}

void RealizeFont(Font& f) {
  if (f.desc) pango_font_description_free(f.desc);
  f.desc = DescribeFont(f.lf, nullptr, &f.emPx, &f.cellHeight);
}

Font& MeasuredFont(Font& f) {
  std::call_once(f.measured, [&f] {
    if (f.lf.lfHeight <= 0)
      f.cellHeight =
          static_cast<int>(std::lround(f.emPx * CellPerEm(pango_font_description_get_family(f.desc))));
    PangoContext* ctx = pango_layout_get_context(TextTools::ForThread().Layout());
    f.ascent = static_cast<int>(std::lround(f.emPx * 0.9));
    if (PangoFont* font = pango_context_load_font(ctx, f.desc)) {
      PangoFontMetrics* m = pango_font_get_metrics(font, nullptr);
      const double asc = pango_font_metrics_get_ascent(m) / static_cast<double>(PANGO_SCALE);
      const double desc = pango_font_metrics_get_descent(m) / static_cast<double>(PANGO_SCALE);
      // Split the cell in the font's own proportion of ascent to descent.
      f.ascent = static_cast<int>(std::lround(f.cellHeight * asc / std::max(1.0, asc + desc)));
      f.aveCharWidth =
          std::max(1, static_cast<int>(std::lround(pango_font_metrics_get_approximate_char_width(m) /
                                                   static_cast<double>(PANGO_SCALE))));
      f.maxCharWidth = std::max(f.aveCharWidth, static_cast<int>(std::lround(f.emPx)));
      pango_font_metrics_unref(m);
      g_object_unref(font);
    }
    f.ascent = std::clamp(f.ascent, 0, f.cellHeight);
    f.descent = f.cellHeight - f.ascent;
  });
  return f;
}

}  // namespace gdi

CString ResolvedFontFamily(HFONT h) {
  std::lock_guard<std::recursive_mutex> lock(gdi::Mutex());
  gdi::Font* f = gdi::LookupAs<gdi::Font>(h, gdi::Kind::Font);
  if (!f || !f->desc) return CString();
  PangoContext* ctx = pango_layout_get_context(TextTools::ForThread().Layout());
  PangoFont* font = pango_context_load_font(ctx, f->desc);
  if (!font) return CString();
  PangoFontDescription* d = pango_font_describe(font);
  CString family(pango_font_description_get_family(d));
  pango_font_description_free(d);
  g_object_unref(font);
  return family;
}

}  // namespace zorbel

using namespace zorbel;

namespace {

std::string TextOf(const char* text, int count) {
  if (!text) return std::string();
  if (count < 0) return std::string(text);
  return std::string(text, static_cast<size_t>(count));
}

// Draws one laid-out line with its baseline at (x, baseline) in surface coordinates.
void ShowLine(cairo_t* cr, PangoLayoutLine* line, COLORREF color, double x, double baseline) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
  cairo_move_to(cr, x, baseline);
  pango_cairo_show_layout_line(cr, line);
}

}  // namespace

std::string zorbel::StripPrefixes(const std::string& in, int* underlineAt) {
  std::string out;
  *underlineAt = -1;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '&' && i + 1 < in.size()) {
      ++i;
      if (in[i] != '&' && *underlineAt < 0) *underlineAt = static_cast<int>(out.size());
    } else if (in[i] == '&') {
      continue;  // a trailing ampersand shows nothing
    }
    out += in[i];
  }
  return out;
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  if (!m_impl || !m_impl->st.font) return CSize(0, 0);
  const gdi::Font& f = gdi::MeasuredFont(*m_impl->st.font);
  const std::string s = TextOf(text, count);
  if (s.empty()) return CSize(0, f.cellHeight);
  TextTools& tt = TextTools::ForThread();
  PangoLayout* l = tt.Prepare(f.desc, s, false, false);
  return CSize(TextTools::Width(l), f.cellHeight);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
  if (!m_impl || !tm || !m_impl->st.font) return FALSE;
  const gdi::Font& f = gdi::MeasuredFont(*m_impl->st.font);
  *tm = TEXTMETRIC{};
  tm->tmHeight = f.cellHeight;
  tm->tmAscent = f.ascent;
  tm->tmDescent = f.descent;
  tm->tmInternalLeading = std::max(0, f.cellHeight - static_cast<int>(std::lround(f.emPx)));
  tm->tmAveCharWidth = f.aveCharWidth;
  tm->tmMaxCharWidth = f.maxCharWidth;
  tm->tmWeight = f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = kLogicalDpi;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0x7E;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = f.lf.lfItalic;
  tm->tmUnderlined = f.lf.lfUnderline;
  tm->tmStruckOut = f.lf.lfStrikeOut;
  tm->tmPitchAndFamily = f.lf.lfPitchAndFamily;
  tm->tmCharSet = f.lf.lfCharSet;
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
  return ExtTextOut(x, y, 0, nullptr, text, count, nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const char* text, int count, const int*) {
  if (!m_impl) return FALSE;
  DCState& st = m_impl->st;
  if (!st.font) return FALSE;
  const gdi::Font& f = gdi::MeasuredFont(*st.font);
  const int ox = m_impl->OffX(), oy = m_impl->OffY();
  DrawScope ds(m_impl);
  if (!ds) return TRUE;
  const bool mono = ds.surface()->IsMonochrome();
  cairo_t* cr = m_impl->Cairo();
  if (rect && (options & ETO_CLIPPED)) {
    CRect c(rect);
    c.OffsetRect(ox, oy);
    ClipToPixels(cr, *ds.surface(), c);
  }
  if (rect && (options & ETO_OPAQUE)) {
    CRect c(rect);
    c.NormalizeRect();
    c.OffsetRect(ox, oy);
    const std::uint32_t p = ToPixel(st.bk, mono);
    cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
    cairo_rectangle(cr, c.left, c.top, c.Width(), c.Height());
    cairo_fill(cr);
  }
  const std::string s = TextOf(text, count);
  if (s.empty()) return TRUE;
  TextTools& tt = TextTools::ForThread();
  PangoLayout* l = tt.Prepare(f.desc, s, f.lf.lfUnderline, f.lf.lfStrikeOut);
  const int w = TextTools::Width(l);
  if (st.textAlign & TA_UPDATECP) x = st.pos.x, y = st.pos.y;
  const UINT horiz = st.textAlign & TA_CENTER;
  int left = horiz == TA_CENTER ? x - w / 2 : horiz == TA_RIGHT ? x - w : x;
  const UINT vert = st.textAlign & TA_BASELINE;
  int top = vert == TA_BASELINE ? y - f.ascent : vert == TA_BOTTOM ? y - f.cellHeight : y;
  if (st.textAlign & TA_UPDATECP) st.pos.x = horiz == TA_LEFT ? x + w : horiz == TA_RIGHT ? x - w : x;
  if (st.bkMode == OPAQUE) {
    const std::uint32_t p = ToPixel(st.bk, mono);
    cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
    cairo_rectangle(cr, left + ox, top + oy, w, f.cellHeight);
    cairo_fill(cr);
  }
  ShowLine(cr, pango_layout_get_line_readonly(l, 0), mono ? ToColorRef(ToPixel(st.text, true)) : st.text,
           left + ox, top + oy + f.ascent);
  return TRUE;
}

int CDC::DrawText(const char* text, int count, LPRECT rect, UINT format) {
  if (!m_impl || !rect) return 0;
  DCState& st = m_impl->st;
  if (!st.font) return 0;
  const gdi::Font& f = gdi::MeasuredFont(*st.font);
  std::string s = TextOf(text, count);
  int underlineAt = -1;
  if (!(format & DT_NOPREFIX)) s = StripPrefixes(s, &underlineAt);
  if (format & DT_HIDEPREFIX) underlineAt = -1;
  const bool single = format & DT_SINGLELINE;
  const bool ellipsis = format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
  const int rectW = std::max<int>(0, rect->right - rect->left);

  // Paragraphs: one for a single line, else split at line breaks.
  std::vector<std::pair<std::string, int>> paragraphs;  // text, underline position inside it
  if (single) {
    paragraphs.emplace_back(s, underlineAt);
  } else {
    size_t start = 0;
    while (true) {
      size_t nl = s.find('\n', start);
      std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!para.empty() && para.back() == '\r') para.pop_back();
      const int u = underlineAt >= static_cast<int>(start) &&
                            (nl == std::string::npos || underlineAt < static_cast<int>(nl))
                        ? underlineAt - static_cast<int>(start)
                        : -1;
      paragraphs.emplace_back(para, u);
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    if (paragraphs.size() > 1 && paragraphs.back().first.empty()) paragraphs.pop_back();
  }

  // Lay out every paragraph and collect its lines; each line is one cell high.
  struct Line {
    int para, index, width;
  };
  TextTools& tt = TextTools::ForThread();
  std::vector<Line> lines;
  int maxWidth = 0;
  std::vector<std::pair<std::string, int>>& paras = paragraphs;
  auto layoutPara = [&](size_t i) -> PangoLayout* {
    PangoLayout* l = tt.Prepare(f.desc, paras[i].first, f.lf.lfUnderline, f.lf.lfStrikeOut, paras[i].second);
    if ((format & DT_WORDBREAK) && !single && rectW > 0) {
      pango_layout_set_width(l, rectW * PANGO_SCALE);
      pango_layout_set_wrap(l, PANGO_WRAP_WORD);
    }
    if (ellipsis && TextTools::Width(l) > rectW) {
      pango_layout_set_width(l, rectW * PANGO_SCALE);
      pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
    }
    return l;
  };
  for (size_t i = 0; i < paras.size(); ++i) {
    PangoLayout* l = layoutPara(i);
    const int n = pango_layout_get_line_count(l);
    for (int k = 0; k < n; ++k) {
      PangoRectangle logical;
      pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(l, k), nullptr, &logical);
      lines.push_back({static_cast<int>(i), k, logical.width});
      maxWidth = std::max(maxWidth, logical.width);
    }
  }
  const int height = static_cast<int>(lines.size()) * f.cellHeight;

  if (format & DT_CALCRECT) {
    rect->right = rect->left + maxWidth;
    rect->bottom = rect->top + height;
    return height;
  }

  int top = rect->top;
  if (single && (format & DT_VCENTER))
    top = (rect->top + rect->bottom - height) / 2;
  else if (single && (format & DT_BOTTOM))
    top = rect->bottom - height;
  const int result = top - rect->top + height;

  DrawScope ds(m_impl);
  if (!ds) return result;
  const bool mono = ds.surface()->IsMonochrome();
  const int ox = m_impl->OffX(), oy = m_impl->OffY();
  cairo_t* cr = m_impl->Cairo();
  if (!(format & DT_NOCLIP)) {
    CRect c(rect);
    c.NormalizeRect();
    c.OffsetRect(ox, oy);
    ClipToPixels(cr, *ds.surface(), c);
  }
  const COLORREF color = mono ? ToColorRef(ToPixel(st.text, true)) : st.text;
  int currentPara = -1;
  PangoLayout* l = nullptr;
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    if (line.para != currentPara) {
      l = layoutPara(static_cast<size_t>(line.para));
      currentPara = line.para;
    }
    int x = rect->left;
    if (format & DT_CENTER)
      x = (rect->left + rect->right - line.width) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - line.width;
    const int y = top + static_cast<int>(n) * f.cellHeight;
    if (st.bkMode == OPAQUE && line.width > 0) {
      const std::uint32_t p = ToPixel(st.bk, mono);
      cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
      cairo_rectangle(cr, x + ox, y + oy, line.width, f.cellHeight);
      cairo_fill(cr);
    }
    ShowLine(cr, pango_layout_get_line_readonly(l, line.index), color, x + ox, y + oy + f.ascent);
  }
  return result;
}

#if defined(ZORBEL_ASAN)
// Fontconfig and Pango keep their font caches for the life of the process, and SDL's video start
// leaves a D-Bus connection buffer behind; the leak checker would report them at exit. This lives
// here so that every program drawing text links it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
#endif
