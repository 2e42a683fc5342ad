#include "controls/drawcurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/skin.h"
#include "model/boxsettings.h"
#include "model/eq.h"
#include "model/filter.h"
#include "model/viewstate.h"
#include "platform/core/ctime.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/thread/thread.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/window.h"

CDrawCurve* g_pDrawCurve = nullptr;

namespace {

// Analyser bins: an 8192-point transform of 44.1 kHz audio.
constexpr double kBinHz = 44100.0 / 8192.0;

constexpr COLORREF kBackColour = RGB(35, 61, 78);
constexpr COLORREF kGridColour = RGB(14, 91, 106);
constexpr COLORREF kLabelColour = RGB(138, 199, 225);
constexpr int kLastLabelMargin = 2;  // between the last frequency label and the window's edge
constexpr COLORREF kBypassColour = RGB(200, 200, 200);
constexpr COLORREF kTipBlue = RGB(100, 238, 255);
constexpr COLORREF kTipGreen = RGB(64, 234, 85);
constexpr COLORREF kTipGrey = RGB(168, 168, 168);  // reads at 4.5:1 on the plot

constexpr Gdiplus::ARGB Argb(BYTE a, BYTE r, BYTE g, BYTE b) {
  return (static_cast<Gdiplus::ARGB>(a) << 24) | (static_cast<Gdiplus::ARGB>(r) << 16) |
         (static_cast<Gdiplus::ARGB>(g) << 8) | b;
}
constexpr Gdiplus::ARGB kHandleColour = Argb(255, 178, 218, 236);
constexpr Gdiplus::ARGB kHandleLabelColour = Argb(255, 0, 0, 0);

// A curve's look: gradient fill from the plot's top to its bottom, and its line.
struct CurveStyle {
  Gdiplus::ARGB fillTop;
  Gdiplus::ARGB fillBottom;
  Gdiplus::ARGB line;
};
constexpr CurveStyle kBlue = {Argb(130, 100, 238, 255), Argb(55, 14, 91, 106), Argb(255, 100, 238, 255)};
constexpr CurveStyle kGreen = {Argb(130, 64, 234, 85), Argb(55, 14, 91, 106), Argb(255, 64, 234, 85)};
constexpr CurveStyle kFaintBlue = {Argb(40, 100, 238, 255), Argb(0, 14, 91, 106), Argb(60, 100, 238, 255)};
constexpr CurveStyle kFaintGreen = {Argb(40, 64, 234, 85), Argb(0, 14, 91, 106), Argb(40, 64, 234, 85)};
constexpr CurveStyle kGrey = {Argb(100, 155, 155, 155), Argb(100, 155, 155, 155), Argb(255, 155, 155, 155)};

constexpr int kGridFreqs[27] = {20,   30,   40,   50,   60,   70,   80,   90,   100,
                                200,  300,  400,  500,  600,  700,  800,  900,  1000,
                                2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

constexpr int kTipWidth = 130;
constexpr int kTipHeight = 80;

int Trunc(double v) {
  if (!(v == v)) return 0;
  if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

BOOL HandleHolds(const CFilter* f, CPoint p) { return f->m_rcHandle.PtInRect(p); }

BOOL IsCrossover(const CFilter* f) {
  return f->GetFilterType() == kFilterHighPass || f->GetFilterType() == kFilterLowPass;
}

// The filter's index in the band set, or -1.
int IndexIn(const CEQ* eq, const CFilter* f) {
  if (eq == nullptr || f == nullptr) return -1;
  for (INT_PTR i = 0; i < eq->GetSize(); ++i)
    if (eq->GetAt(i) == f) return static_cast<int>(i);
  return -1;
}

BOOL Holds(const CEQ* eq, const CFilter* f) { return IndexIn(eq, f) >= 0; }

// Anti-aliased drawing on a DC, clipped to a rectangle.
class ClippedGraphics : public Gdiplus::Graphics {
 public:
  ClippedGraphics(CDC& dc, const CRect& clip) : Graphics(dc.GetSafeHdc()) {
    SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    SetClip(Gdiplus::Rect(clip.left, clip.top, clip.Width(), clip.Height()));
  }
};

}  // namespace

int SpectrumBarBin(int bar, int count) {
  if (bar < 0 || bar >= kSpectrumBarCount || count < 1) return -1;
  const int k = static_cast<int>(std::lround(g_SpectrumFreqTable[bar] / kBinHz));
  return k < count ? k : -1;
}

double SpectrumBarValue(const double* values, int count, int bars, int bar) {
  const int k = values && bars >= 1 ? SpectrumBarBin(bar, count) : -1;
  if (k < 0) return -1.0;
  // The loudest bin within the bar's frequency range, so a tone between two bars' own bins shows
  // on the bar it lies under; a bar narrower than a bin shows its nearest bin.
  double low = 0, high = 0;
  SpectrumBarRange(bar, &low, &high);
  const int first = std::max(0, static_cast<int>(std::ceil(low / kBinHz)));
  const int last = std::min(count - 1, static_cast<int>(std::floor(high / kBinHz)));
  if (first > last) return values[k];
  return *std::max_element(values + first, values + last + 1);
}

LONG RowsUnderClosedCurve(const Gdiplus::PointF* ring, int count, const CRect& plot) {
  // The lowest point the edge reaches between the top corners (ring[1] and ring[count - 3]): each
  // piece of the closed curve stays within its four control points. The pieces along the plot's
  // sides and bottom bulge out of the plot, so every row below that point lies inside.
  constexpr double k = 0.5 / 3;  // FillClosedCurve's tension
  if (count < 5) return plot.bottom;
  // A curve FillClosedCurve refuses (not finite or absurdly far out) is left to it whole.
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(ring[i].Y) || std::fabs(ring[i].Y) > 1e7) return plot.bottom;
  double lowest = -std::numeric_limits<double>::infinity();
  for (int i = 1; i + 2 < count; ++i) {
    const double p0 = ring[i - 1].Y, p1 = ring[i].Y, p2 = ring[i + 1].Y, p3 = ring[i + 2].Y;
    lowest = std::max({lowest, p1, p2, p1 + k * (p2 - p0), p2 - k * (p3 - p1)});
  }
  // A row reaches half a pixel above its coordinate.
  const double first = std::floor(lowest) + 2;
  if (first >= plot.bottom) return plot.bottom;
  return first <= plot.top ? plot.top : static_cast<LONG>(first);
}

BOOL SpectrumBarRange(int bar, double* lowHz, double* highHz) {
  if (bar < 0 || bar >= kSpectrumBarCount || lowHz == nullptr || highHz == nullptr) return FALSE;
  const double f = g_SpectrumFreqTable[bar];
  // The neighbours' distance on a log scale; a missing neighbour mirrors the other one.
  const double below = bar > 0 ? g_SpectrumFreqTable[bar - 1] : f * f / g_SpectrumFreqTable[bar + 1];
  const double above =
      bar + 1 < kSpectrumBarCount ? g_SpectrumFreqTable[bar + 1] : f * f / g_SpectrumFreqTable[bar - 1];
  *lowHz = std::sqrt(below * f);
  *highHz = std::sqrt(f * above);
  return TRUE;
}

// ---- Routes -------------------------------------------------------------------------------------

int CDrawCurve::SlotOfKind(int nKind) {
  if (nKind == kRouteNone) return SlotOfKind(kRouteMusic);  // shows no curve but keeps music's bands
  const ViewRoute* row = RouteOfKind(nKind);
  return row ? static_cast<int>(row - g_ViewRoutes) : -1;
}

// ---- Construction and set-up --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDrawCurve, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSELEAVE()
ON_WM_TIMER()
ON_MESSAGE(WM_SPECTRUM_READY, OnSpectrumReady)
END_MESSAGE_MAP()

// GDI+ objects every plot render uses, made once.
struct CDrawCurve::Paint {
  Gdiplus::Font handleFont{"Arial", 8.0f, Gdiplus::FontStyleRegular};
  Gdiplus::StringFormat centred;
  Gdiplus::SolidBrush handleFace{Gdiplus::Color(kHandleColour)};
  Gdiplus::Pen handleOutline{Gdiplus::Color(kHandleColour), 1.0f};
  Gdiplus::SolidBrush handleLabel{Gdiplus::Color(kHandleLabelColour)};
  // The picture of each handle by its label, drawn once: a disc with its outline and the label,
  // one pixel in from the picture's edge (the outline reaches half a pixel past the disc's box).
  static constexpr int kHandleMargin = 1;
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> handles;
  Paint() {
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  }
  Gdiplus::Bitmap* Handle(const std::string& label) {
    using namespace Gdiplus;
    std::unique_ptr<Bitmap>& picture = handles[label];
    if (picture) return picture.get();
    picture = std::make_unique<Bitmap>(kHandleSize + 2 * kHandleMargin, kHandleSize + 2 * kHandleMargin);
    Graphics g(picture.get());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.FillEllipse(&handleFace, kHandleMargin, kHandleMargin, kHandleSize, kHandleSize);
    g.DrawEllipse(&handleOutline, kHandleMargin, kHandleMargin, kHandleSize, kHandleSize);
    g.DrawString(label.c_str(), -1, &handleFont,
                 RectF(kHandleMargin, kHandleMargin, kHandleSize, kHandleSize), &centred, &handleLabel);
    return picture.get();
  }
};

// The plot's back buffer, kept from paint to paint so that a render neither makes nor clears a
// surface; its logical origin is the plot's top-left corner in client coordinates. The static
// layer (background and axis labels) is drawn straight into the window when a paint reaches
// beyond the plot: a few labels cost less than a picture of the whole graph kept for them.
struct CDrawCurve::Buffers {
  CSize size;     // the client size they were made for
  CPoint corner;  // where their pictures start (PlotPictureCorner)
  CBitmap plotBitmap;
  CDC plotDC;
  CPen plotFrame{PS_SOLID, 1, kGridColour};
  CBrush plotFill{kBackColour};
  // While the spectrum runs: the curve layer composed over the plain plot and over a plot filled
  // with each colour the bars gave a pixel, for the curves of `backdropKey`. Whatever the curve
  // layer draws on a pixel depends only on the colour it finds there, so a frame made by copying
  // each pixel from the picture of the colour the bars left in it is the frame a full render
  // gives, at the cost of a few copies.
  struct Backdrop {
    std::optional<COLORREF> fill;  // none: the plain plot
    CBitmap bitmap;
    CDC dc;
  };
  std::vector<std::unique_ptr<Backdrop>> backdrops;
  std::string backdropKey;
  // The bars of the frame the back buffer holds when it was made from the backdrops (`framed`):
  // the next frame redraws only where its bars differ.
  struct Bar {
    CRect rect;
    COLORREF colour;
    bool operator==(const Bar& o) const { return rect == o.rect && colour == o.colour; }
  };
  std::vector<Bar> shownBars, nextBars;
  std::vector<std::unique_ptr<Gradient>> gradients;
  // The parts of the plot the last composition changed.
  std::vector<CRect> changedAreas;
  bool framed = false;
  BOOL framedWithBarFrame = FALSE;
};

// The gradient under each curve look, one pixel wide from the plot's top to its bottom: made
// once per size, then copied across under the curve on every render instead of being worked out
// pixel by pixel again.
struct CDrawCurve::Gradient {
  Gdiplus::ARGB top, bottom;
  std::unique_ptr<Gdiplus::Bitmap> picture;
  std::unique_ptr<Gdiplus::TextureBrush> brush;
};

// One curve of the plot: the points of a data object's band set and its look.
struct CDrawCurve::Layer {
  const EQCurvePoint* points;
  CurveStyle style;
};

LOGFONT CDrawCurve::LabelLogFont() {
  LOGFONT lf = zorbel::controls::ArialLogFont(14, FW_THIN);
  lf.lfCharSet = ANSI_CHARSET;
  return lf;
}

LOGFONT CDrawCurve::TipLogFont() { return zorbel::controls::ArialLogFont(16, FW_BOLD); }

CDrawCurve::CDrawCurve() {
  const LOGFONT label = LabelLogFont(), bypass = zorbel::controls::ArialLogFont(60, FW_BOLD),
                tip = TipLogFont();
  m_font.CreateFontIndirect(&label);
  m_fontBypass.CreateFontIndirect(&bypass);
  m_fontTip.CreateFontIndirect(&tip);
  LoadHandCursor();
}

CDrawCurve::~CDrawCurve() {
  if (g_pDrawCurve == this) g_pDrawCurve = nullptr;
}

void CDrawCurve::LoadHandCursor() {
  // The program's own hand when it carries one, else the system's.
  m_hHandCursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(140));
  if (m_hHandCursor == nullptr) m_hHandCursor = ::LoadCursor(nullptr, IDC_HAND);
}

void CDrawCurve::PreSubclassWindow() {
  m_nOwnThread = GetCurrentThreadId();
  CStatic::PreSubclassWindow();
}

int CDrawCurve::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  m_nOwnThread = GetCurrentThreadId();
  return CStatic::OnCreate(lpCreateStruct);
}

BOOL CDrawCurve::PreTranslateMessage(MSG* pMsg) { return CStatic::PreTranslateMessage(pMsg); }

BOOL CDrawCurve::IsOwnThread() const { return m_nOwnThread == GetCurrentThreadId(); }

void CDrawCurve::SetAudioData(CAudioData* pData) { m_pAudioData = pData; }

CAudioModule* CDrawCurve::RouteData(int slot) const {
  if (m_pAudioData == nullptr || slot < 0) return nullptr;
  const ViewRoute& r = g_ViewRoutes[slot];
  return r.Module(*m_pAudioData, RouteChannel(r.kind));
}

CEQ* CDrawCurve::RouteEQ(int slot) const {
  CAudioModule* data = RouteData(slot);
  return data ? &data->GetBandSet(g_ViewRoutes[slot].set).m_EQ : nullptr;
}

void CDrawCurve::Layout() {
  GetClientRect(&m_rcClient);
  m_rcPlot = m_rcClient;
  m_rcPlot.left += kPlotLeft;
  m_rcPlot.top += kPlotTop;
  m_rcPlot.right -= 10;
  m_rcPlot.bottom -= 20;
  for (int i = 0; i < 27; ++i) m_nGridX[i] = Trunc(FreqToX(kGridFreqs[i], m_rcPlot.Width()) + kPlotLeft);
  if (m_pAudioData) m_pAudioData->SetPlotRect(m_rcPlot);
}

void CDrawCurve::InitLayout() {
  Layout();
  SetTimer(kNoticeTimer, kNoticeMs);
  m_bNoticesAsleep = FALSE;
}

void CDrawCurve::RecalcLayout() { Layout(); }

// ---- Routes shown -------------------------------------------------------------------------------

void CDrawCurve::DropTrackedBand() { m_pCurFilter = nullptr; }

CEQ* CDrawCurve::GetRouteEQ(int nKind) const { return RouteEQ(SlotOfKind(nKind)); }

int CDrawCurve::ValidSelection(const CEQ* pEQ) const {
  if (pEQ == nullptr || m_nSelFilterIndex < 0 || m_nSelFilterIndex >= pEQ->GetSize()) return -1;
  return m_nSelFilterIndex;
}

BOOL CDrawCurve::IsBypassed(int slot) const {
  const ViewRoute& r = g_ViewRoutes[slot];
  return m_pAudioData != nullptr && r.IsBypassed(*m_pAudioData, RouteChannel(r.kind));
}

// ---- Painting -----------------------------------------------------------------------------------

void CDrawCurve::OnPaint() {
  CPaintDC dc(this);
  if (g_CurRouteKind == kRouteNone || !PrepareBuffers()) return;
  const CRect update(dc.m_ps.rcPaint);
  // A paint inside the plot (a drag step) needs nothing from the static layer.
  if ((update & m_rcPlot) != update) DrawStaticLayer(dc);
  const int slot = SlotOfKind(g_CurRouteKind);
  if (slot >= 0 && ComposePlot(RouteEQ(slot))) ShowPlot(dc, m_rcPlot);
  m_bPlotShown = (update & m_rcPlot) == m_rcPlot;
}

BOOL CDrawCurve::OnEraseBkgnd(CDC*) { return TRUE; }

bool CDrawCurve::PrepareBuffers() {
  if (m_rcClient.IsRectEmpty() || m_rcPlot.IsRectEmpty()) return false;
  const CPoint corner = PlotPictureCorner();
  if (m_pBuffers && m_pBuffers->size == m_rcClient.Size() && m_pBuffers->corner == corner) return true;
  auto b = std::make_unique<Buffers>();
  b->size = m_rcClient.Size();
  b->corner = corner;
  if (!MakePlotDC(b->plotDC, b->plotBitmap, corner)) return false;
  m_pBuffers = std::move(b);
  return true;
}

CPoint CDrawCurve::PlotPictureCorner() const {
  // At a scale between whole numbers a picture starting on any unit would lay its pixels half a
  // pixel off the window's: a part of it copied to the window would move its edges by a pixel.
  CPoint client(0, 0), top(0, 0);
  if (CWnd* topLevel = m_hWnd != nullptr ? GetTopLevelParent() : nullptr) {
    ClientToScreen(&client);
    topLevel->ClientToScreen(&top);
  }
  const CPoint onSurface = client - top;
  const double scale = zorbel::DrawingScale();
  return CPoint(zorbel::WholePixelUnit(onSurface.x + m_rcPlot.left, scale) - onSurface.x,
                zorbel::WholePixelUnit(onSurface.y + m_rcPlot.top, scale) - onSurface.y);
}

bool CDrawCurve::MakePlotDC(CDC& dc, CBitmap& bitmap, CPoint corner) const {
  if (!dc.CreateCompatibleDC(nullptr) ||
      !bitmap.CreateCompatibleBitmap(&dc, m_rcPlot.right - corner.x, m_rcPlot.bottom - corner.y))
    return false;
  dc.SelectObject(&bitmap);
  dc.SetWindowOrg(corner.x, corner.y);
  return true;
}

void CDrawCurve::ShowPlot(CDC& target, const CRect& part) {
  target.BitBlt(part.left, part.top, part.Width(), part.Height(), &m_pBuffers->plotDC, part.left, part.top,
                SRCCOPY);
}

void CDrawCurve::InvalidatePlot() { InvalidateRect(&m_rcPlot, FALSE); }

void CDrawCurve::DrawStaticLayer(CDC& dc) {
  CPen pen(PS_SOLID, 1, kBackColour);
  CBrush brush(kBackColour);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.Rectangle(m_rcClient);
  dc.SetBkColor(kBackColour);
  dc.SetTextColor(kLabelColour);

  const int s = m_rcPlot.Height() / 12;
  const struct {
    const char* text;
    LONG y;
  } gains[] = {{"12", m_rcClient.top + 5}, {"6", 2 * s + 6},    {"0dB", 4 * s + 6},        {"-6", 6 * s + 6},
               {"-12", 8 * s + 6},         {"-18", 10 * s + 6}, {"-24", m_rcPlot.Height()}};
  for (const auto& g : gains) dc.TextOut(6, g.y, g.text);

  const struct {
    const char* text;
    LONG x;
  } freqs[] = {{"20", m_nGridX[0] - 5},  {"50", m_nGridX[3] - 5},   {"100", m_nGridX[8] - 8},
               {"200", m_nGridX[9] - 8}, {"500", m_nGridX[12] - 8}, {"1K", m_nGridX[17] - 5},
               {"2K", m_nGridX[18] - 5}, {"5K", m_nGridX[21] - 5},  {"10K", m_nGridX[26] - 8}};
  for (const auto& f : freqs) dc.TextOut(f.x, m_rcPlot.bottom + 1, f.text);
  // Centred on the plot's right edge, the last label would run past the window's edge, 10 pixels
  // further: it ends at that edge instead.
  const CString last = "20K";
  const LONG lastX =
      std::min<LONG>(m_rcPlot.right - 8, m_rcClient.right - kLastLabelMargin - dc.GetTextExtent(last).cx);
  dc.TextOut(lastX, m_rcPlot.bottom + 1, last);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CDrawCurve::DrawCurve(int nSelFilterIndex) {
  m_nSelFilterIndex = nSelFilterIndex;
  const int slot = SlotOfKind(g_CurRouteKind);
  if (slot < 0) return;
  RenderPlot(RouteEQ(slot), RouteChannel(g_CurRouteKind));
}

int CDrawCurve::CollectLayers(int slot, Layer* layers) const {
  CAudioModule* own = RouteData(slot);
  if (own == nullptr || g_CurRouteKind == kRouteNone) return 0;
  const ViewRoute& r = g_ViewRoutes[slot];
  auto curveOf = [](CAudioModule* m, int s) -> const EQCurvePoint* {
    CModuleCurve& c = m->GetBandSet(s);
    c.UpdateCurve();
    return c.m_ptCurve;
  };
  switch (r.layers) {
    case RouteLayers::kOutputPair: {
      if (g_ManualMode == 0) {
        layers[0] = {curveOf(own, r.set), kGrey};
        return 1;
      }
      // The pair of the output group: 0 with 1, 2 with 3; the current channel in front.
      const int ch = RouteChannel(r.kind);
      CAudioModule* partner = (ch ^ 1) < r.channels ? r.Module(*m_pAudioData, ch ^ 1) : nullptr;
      CAudioModule* mine = r.Module(*m_pAudioData, ch);
      const bool left = (ch & 1) == 0;
      int n = 0;
      if (partner) layers[n++] = {curveOf(partner, r.set), left ? kFaintGreen : kFaintBlue};
      layers[n++] = {curveOf(mine, r.set), left ? kBlue : kGreen};
      return n;
    }
    case RouteLayers::kUserMusic:
      layers[0] = {curveOf(own, 1), kFaintGreen};
      layers[1] = {curveOf(own, 0), kBlue};
      return 2;
    case RouteLayers::kUserMic:
      layers[0] = {curveOf(own, 0), kFaintBlue};
      layers[1] = {curveOf(own, 1), kGreen};
      return 2;
    case RouteLayers::kSingle:
      break;
  }
  layers[0] = {curveOf(own, r.set), kBlue};
  return 1;
}

void CDrawCurve::RenderPlot(CEQ* pEQ, int /*nChannel*/) {
  // A graph off the screen (the main window still being set up, before its first frame) draws
  // its plot when it is painted, once.
  if (m_hWnd != nullptr && !IsWindowVisible()) {
    m_bPlotShown = FALSE;
    return;
  }
  if (m_hWnd == nullptr || !ComposePlot(pEQ)) return;
  // Only what changed goes to the window (and on to the screen), when the window shows the rest.
  if (!m_bPlotShown) m_pBuffers->changedAreas.assign(1, m_rcPlot);
  if (!m_pBuffers->changedAreas.empty()) {
    CRect reach;
    for (const CRect& area : m_pBuffers->changedAreas) reach.UnionRect(&reach, &area);
    CClientDC dc(this, reach);
    for (const CRect& area : m_pBuffers->changedAreas) ShowPlot(dc, area);
  }
  m_bPlotShown = TRUE;
}

bool CDrawCurve::ComposePlot(CEQ* pEQ) {
  const int slot = SlotOfKind(g_CurRouteKind);
  if (m_pAudioData == nullptr || slot < 0 || !PrepareBuffers()) return false;
  ZorbelFrameLog("graph rendered");
  if (!m_pPaint) m_pPaint = std::make_unique<Paint>();
  if (m_bShowSpectrum && GetSpectrumCount() > 0) {
    // Spectrum frames come a few times a second while the curves mostly stay: a render of the
    // same curves as the last one is made from the curve layer's pictures. A changed curve (a
    // drag step) is drawn in full, so dragging costs no more than without the spectrum.
    std::string key = CurveLayerKey(pEQ, slot);
    if (key == m_pBuffers->backdropKey) return ComposeFromBackdrops(pEQ, slot);
    m_pBuffers->backdrops.clear();
    m_pBuffers->backdropKey = std::move(key);
  } else if (!m_pBuffers->backdrops.empty()) {
    m_pBuffers->backdrops.clear();  // their memory, while no spectrum runs
    m_pBuffers->backdropKey.clear();
  }
  m_pBuffers->framed = false;
  m_pBuffers->changedAreas.assign(1, m_rcPlot);
  CDC& dc = m_pBuffers->plotDC;
  DrawPlotBase(dc);
  if (m_bShowSpectrum) DrawSpectrum(&dc);
  DrawCurveLayer(dc, pEQ, slot);
  return true;
}

void CDrawCurve::DrawPlotBase(CDC& dc) {
  CPen* oldPen = dc.SelectObject(&m_pBuffers->plotFrame);
  CBrush* oldBrush = dc.SelectObject(&m_pBuffers->plotFill);
  dc.Rectangle(m_rcPlot);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CDrawCurve::DrawCurveLayer(CDC& dc, CEQ* pEQ, int slot) {
  CPen* oldPen = dc.SelectObject(&m_pBuffers->plotFrame);
  CBrush* oldBrush = dc.SelectObject(&m_pBuffers->plotFill);
  CFont* oldFont = dc.SelectObject(&m_font);
  Layer layers[2];
  const int count = CollectLayers(slot, layers);
  dc.SetROP2(R2_COPYPEN);
  if (g_CurRouteKind == kRouteNone) {
    // A page without a curve: the plot goes black.
    ClippedGraphics g(dc, m_rcClient);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
  } else {
    DrawLayerFills(dc, layers, count);
  }
  DrawGrid(dc);
  {
    ClippedGraphics g(dc, m_rcPlot);
    DrawLayerLines(g, layers, count);
  }
  if (g_CurRouteKind != kRouteNone && IsBypassed(slot)) DrawBypassMark(dc);
  if (g_CurRouteKind != kRouteNone && g_CurPage != kPageSoundEnhance) {
    ClippedGraphics g(dc, m_rcPlot);
    DrawHandles(g, pEQ);
  }
  DrawTip(dc, pEQ, slot);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

std::string CDrawCurve::CurveLayerKey(CEQ* pEQ, int slot) {
  std::string key;
  auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  add(m_rcPlot);
  add(slot);
  add(g_CurRouteKind);
  add(g_CurPage);
  add(IsBypassed(slot));
  Layer layers[2];
  const int count = CollectLayers(slot, layers);
  for (int i = 0; i < count; ++i) {
    add(layers[i].style);
    key.append(reinterpret_cast<const char*>(layers[i].points), sizeof(EQCurvePoint) * g_FreqCount);
  }
  for (INT_PTR i = 0; pEQ != nullptr && i < pEQ->GetSize(); ++i) {
    const CFilter* f = pEQ->GetFilter(static_cast<int>(i));
    add(f->GetFilterType());
    add(f->m_rcHandle);
  }
  if (CFilter* f = TipFilter(pEQ)) {
    add(TipColour(slot));
    key += static_cast<const char*>(f->GetTipText());
  }
  return key;
}

bool CDrawCurve::ComposeFromBackdrops(CEQ* pEQ, int slot) {
  Buffers& b = *m_pBuffers;
  auto backdrop = [&](std::optional<COLORREF> fill) -> CDC* {
    for (auto& d : b.backdrops)
      if (d->fill == fill) return &d->dc;
    auto d = std::make_unique<Buffers::Backdrop>();
    d->fill = fill;
    if (!MakePlotDC(d->dc, d->bitmap, b.corner)) return nullptr;
    if (fill)
      d->dc.FillSolidRect(&m_rcPlot, *fill);
    else
      DrawPlotBase(d->dc);
    DrawCurveLayer(d->dc, pEQ, slot);
    b.backdrops.push_back(std::move(d));
    return &b.backdrops.back()->dc;
  };
  // Where this frame's bars differ from those the back buffer holds: a pixel changes only under
  // a bar that moved, came or went, since each pixel shows the last bar over it or the plain plot.
  b.nextBars.clear();
  ForEachBar([&](const CRect& r, COLORREF colour) { b.nextBars.push_back({r, colour}); });
  // Where one bar's picture differs between two frames.
  auto changedPart = [](const Buffers::Bar* old, const Buffers::Bar* now) {
    CRect area;
    if (old && now && old->colour == now->colour && old->rect.left == now->rect.left &&
        old->rect.right == now->rect.right && old->rect.bottom == now->rect.bottom &&
        !old->rect.IsRectEmpty() && !now->rect.IsRectEmpty()) {
      // Only the top moved: below the lower of the two tops both frames show the bar's fill and
      // sides, so the rows between the tops and the frame's top row are all that change.
      area.SetRect(old->rect.left, std::min(old->rect.top, now->rect.top), old->rect.right,
                   std::max(old->rect.top, now->rect.top) + 1);
      return area;
    }
    if (old) area.UnionRect(&area, &old->rect);
    if (now) area.UnionRect(&area, &now->rect);
    return area;
  };
  std::vector<CRect>& areas = b.changedAreas;
  areas.clear();
  if (b.framed && b.framedWithBarFrame == m_bBarFrame) {
    const std::size_t n = std::max(b.shownBars.size(), b.nextBars.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Buffers::Bar* old = i < b.shownBars.size() ? &b.shownBars[i] : nullptr;
      const Buffers::Bar* now = i < b.nextBars.size() ? &b.nextBars[i] : nullptr;
      if (old && now && *old == *now) continue;
      CRect area = changedPart(old, now);
      if (area.IntersectRect(&area, &m_rcPlot)) areas.push_back(area);
    }
  } else {
    areas.push_back(m_rcPlot);
  }
  std::swap(b.shownBars, b.nextBars);
  if (areas.empty()) return true;

  // Bars stand left to right, so the bars over an area are a run of neighbours; where they do not
  // (never with the axis as it is), every bar is looked at.
  const bool ordered = std::is_sorted(
      b.shownBars.begin(), b.shownBars.end(),
      [](const auto& x, const auto& y) { return x.rect.left < y.rect.left || x.rect.right < y.rect.right; });
  CDC& dc = b.plotDC;
  bool made = true;
  for (const CRect& area : areas) {
    auto copy = [&](const CRect& r, CDC* from) {
      CRect part;
      if (from != nullptr && part.IntersectRect(&r, &area))
        dc.BitBlt(part.left, part.top, part.Width(), part.Height(), from, part.left, part.top, SRCCOPY);
      return from != nullptr;
    };
    made = copy(area, backdrop(std::nullopt)) && made;
    auto first = b.shownBars.begin();
    if (ordered)
      first = std::partition_point(b.shownBars.begin(), b.shownBars.end(),
                                   [&](const Buffers::Bar& bar) { return bar.rect.right <= area.left; });
    // The bars as DrawSpectrum paints them: each filled, then framed one pixel wide inside.
    for (auto it = first; it != b.shownBars.end() && !(ordered && it->rect.left >= area.right); ++it) {
      const CRect& r = it->rect;
      made = copy(r, backdrop(it->colour)) && made;
      if (!m_bBarFrame || r.IsRectEmpty()) continue;
      CDC* frame = backdrop(RGB(0, 0, 0));
      made = copy(CRect(r.left, r.top, r.right, r.top + 1), frame) && made;
      copy(CRect(r.left, r.bottom - 1, r.right, r.bottom), frame);
      copy(CRect(r.left, r.top, r.left + 1, r.bottom), frame);
      copy(CRect(r.right - 1, r.top, r.right, r.bottom), frame);
    }
  }
  b.framed = made;
  b.framedWithBarFrame = m_bBarFrame;
  if (made) return true;
  // No memory for a picture: the full render.
  b.backdrops.clear();
  b.backdropKey.clear();
  areas.assign(1, m_rcPlot);
  DrawPlotBase(dc);
  DrawSpectrum(&dc);
  DrawCurveLayer(dc, pEQ, slot);
  return true;
}

void CDrawCurve::DrawLayerFills(CDC& dc, const Layer* layers, int count) {
  using namespace Gdiplus;
  const REAL l = static_cast<REAL>(m_rcPlot.left), t = static_cast<REAL>(m_rcPlot.top);
  const REAL r = static_cast<REAL>(m_rcPlot.right), b = static_cast<REAL>(m_rcPlot.bottom);
  // The area under the curve: plot corners round the 361 points, a closed curve.
  PointF points[g_FreqCount + 4];
  points[0] = PointF(l, b);
  points[1] = PointF(l, t);
  points[g_FreqCount + 2] = PointF(r, t);
  points[g_FreqCount + 3] = PointF(r, b);
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < g_FreqCount; ++k)
      points[k + 2] = PointF(layers[i].points[k].x, layers[i].points[k].y);
    const Brush& fill = FillBrush(layers[i].style.fillTop, layers[i].style.fillBottom);
    // The rows the fill covers from edge to edge are a rectangle; only those above them need the
    // curve's edge worked out.
    const LONG below = RowsUnderClosedCurve(points, g_FreqCount + 4, m_rcPlot);
    if (below < m_rcPlot.bottom) {
      ClippedGraphics g(dc, CRect(m_rcPlot.left, below, m_rcPlot.right, m_rcPlot.bottom));
      g.FillRectangle(&fill, l, static_cast<REAL>(below), r - l, b - static_cast<REAL>(below));
    }
    if (below > m_rcPlot.top) {
      ClippedGraphics g(dc, CRect(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, below));
      g.FillClosedCurve(&fill, points, g_FreqCount + 4, FillModeAlternate);
    }
  }
}

const Gdiplus::Brush& CDrawCurve::FillBrush(DWORD top, DWORD bottom) {
  using namespace Gdiplus;
  for (const std::unique_ptr<Gradient>& d : m_pBuffers->gradients)
    if (d->top == top && d->bottom == bottom) return *d->brush;
  // From the plot's top to its bottom, as the gradient brush would fill it there, repeated across.
  const INT h = m_rcPlot.Height();
  auto d = std::make_unique<Gradient>();
  d->top = top;
  d->bottom = bottom;
  d->picture = std::make_unique<Bitmap>(1, h);
  {
    Graphics g(d->picture.get());
    LinearGradientBrush fill(PointF(0, 0), PointF(0, static_cast<REAL>(h)), Color(top), Color(bottom));
    g.FillRectangle(&fill, 0.0f, 0.0f, 1.0f, static_cast<REAL>(h));
  }
  d->brush = std::make_unique<TextureBrush>(d->picture.get(), WrapModeTile);
  d->brush->TranslateTransform(static_cast<REAL>(m_rcPlot.left), static_cast<REAL>(m_rcPlot.top));
  m_pBuffers->gradients.push_back(std::move(d));
  return *m_pBuffers->gradients.back()->brush;
}

void CDrawCurve::DrawLayerLines(Gdiplus::Graphics& g, const Layer* layers, int count) {
  using namespace Gdiplus;
  PointF points[g_FreqCount];
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < g_FreqCount; ++k) points[k] = PointF(layers[i].points[k].x, layers[i].points[k].y);
    Pen pen(Color(layers[i].style.line), 2.0f);
    g.DrawLines(&pen, points, g_FreqCount);
  }
}

void CDrawCurve::DrawGrid(CDC& dc) {
  CPen pen(PS_SOLID, 1, kGridColour);
  CPen* old = dc.SelectObject(&pen);
  // 30 Hz .. 10 kHz; the 20 Hz line is the plot's border.
  for (int i = 1; i < 27; ++i) {
    dc.MoveTo(m_nGridX[i], m_rcPlot.top);
    dc.LineTo(m_nGridX[i], m_rcPlot.bottom);
  }
  // Every 4 dB; the lowest rows fall on or below the plot's bottom edge and leave no trace.
  const double step = m_rcPlot.Height() / 9.0;
  for (int i = 1; i <= 12; ++i) {
    const int y = static_cast<int>(m_rcPlot.top) + Trunc(i * step);
    dc.MoveTo(m_rcPlot.left, y);
    dc.LineTo(m_rcPlot.right, y);
  }
  dc.SelectObject(old);
}

void CDrawCurve::DrawBypassMark(CDC& dc) {
  const CPoint c = m_rcPlot.CenterPoint();
  CRect r(c.x - 100, c.y - 50, c.x + 100, c.y + 50);
  CFont* old = dc.SelectObject(&m_fontBypass);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc.SetTextColor(kBypassColour);
  dc.DrawText("Bypass", &r, DT_LEFT);
  dc.SetTextColor(oldColour);
  dc.SetBkMode(oldMode);
  dc.SelectObject(old);
}

void CDrawCurve::DrawHandles(Gdiplus::Graphics& g, CEQ* pEQ) {
  using namespace Gdiplus;
  if (pEQ == nullptr) return;
  Paint& p = *m_pPaint;
  // Last to first, so that band 1 ends on top.
  for (INT_PTR i = pEQ->GetSize() - 1; i >= 0; --i) {
    const CFilter* f = pEQ->GetFilter(static_cast<int>(i));
    char label[12];
    if (f->GetFilterType() == kFilterHighPass)
      std::snprintf(label, sizeof label, "H");
    else if (f->GetFilterType() == kFilterLowPass)
      std::snprintf(label, sizeof label, "L");
    else
      std::snprintf(label, sizeof label, "%d", static_cast<int>(i) + 1);
    const CRect& rc = f->m_rcHandle;
    g.DrawImage(p.Handle(label), rc.left - Paint::kHandleMargin, rc.top - Paint::kHandleMargin);
  }
}

void CDrawCurve::LayoutTip(CFilter* pFilter, CEQ* pEQ) const {
  // The spot nearest to "right of the handle, level with it" (or left of it near the right edge)
  // that lies inside the plot and covers no handle of the curve, so the tip never hides the
  // markers it describes; where every spot covers one, the one covering fewest.
  const CRect& h = pFilter->m_rcHandle;
  const int plotLeft = static_cast<int>(m_rcPlot.left), plotTop = static_cast<int>(m_rcPlot.top);
  const int maxLeft = static_cast<int>(m_rcPlot.right) - kTipWidth;
  const int maxTop = static_cast<int>(m_rcPlot.bottom) - kTipHeight;
  const int handleLeft = static_cast<int>(h.left), handleRight = static_cast<int>(h.right);
  const int preferredLeft = handleRight + 4 + kTipWidth > static_cast<int>(m_rcPlot.right)
                                ? handleLeft - 4 - kTipWidth
                                : handleRight + 4;
  const int preferredTop = std::clamp(static_cast<int>(h.top), plotTop, std::max(plotTop, maxTop));
  auto covered = [&](const CRect& tip) {
    int n = 0;
    for (INT_PTR i = 0; pEQ != nullptr && i < pEQ->GetSize(); ++i) {
      CRect overlap;
      n += overlap.IntersectRect(&tip, &pEQ->GetFilter(static_cast<int>(i))->m_rcHandle) ? 1 : 0;
    }
    return n;
  };
  CRect best;
  long bestScore = std::numeric_limits<long>::max();
  constexpr int kStepX = 20, kStepY = 8, kSteps = 12;
  for (int side = 0; side < 2; ++side) {
    for (int sx = 0; sx <= kSteps; ++sx) {
      int left = side == 0 ? handleRight + 4 + sx * kStepX : handleLeft - 4 - kTipWidth - sx * kStepX;
      left = std::clamp(left, plotLeft, std::max(plotLeft, maxLeft));
      for (int top = plotTop; top <= std::max(plotTop, maxTop); top += kStepY) {
        const CRect tip(left, top, left + kTipWidth, top + kTipHeight);
        const long distance = std::abs(left - preferredLeft) + std::abs(top - preferredTop);
        if (distance >= bestScore) continue;  // no better whatever it covers
        const long score = covered(tip) * 100000L + distance;
        if (score < bestScore) {
          bestScore = score;
          best = tip;
        }
      }
    }
  }
  pFilter->m_rcTip = best;
}

CFilter* CDrawCurve::TipFilter(CEQ* pEQ) const {
  // A page without a curve shows no band.
  if (g_CurRouteKind == kRouteNone) return nullptr;
  const int sel = ValidSelection(pEQ);
  if (sel >= 0 && g_CurPage != kPageSoundEnhance) return pEQ->GetFilter(sel);
  if (Holds(pEQ, m_pCurFilter)) return m_pCurFilter;
  return nullptr;
}

COLORREF CDrawCurve::TipColour(int slot) const {
  const RouteLayers layers = g_ViewRoutes[slot].layers;
  if (layers == RouteLayers::kOutputPair)
    return g_ManualMode == 0 ? kTipGrey : (g_OutputGroup == 1 ? kTipGreen : kTipBlue);
  if (layers == RouteLayers::kUserMic) return kTipGreen;
  return kTipBlue;
}

void CDrawCurve::DrawTip(CDC& dc, CEQ* pEQ, int slot) {
  CFilter* f = TipFilter(pEQ);
  if (f == nullptr) return;
  LayoutTip(f, pEQ);
  CRect r = f->m_rcTip;
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc.SetTextColor(TipColour(slot));
  CFont* old = dc.SelectObject(&m_fontTip);
  dc.DrawText(f->GetTipText(), &r, DT_LEFT);
  dc.SelectObject(old);
  dc.SetTextColor(oldColour);
  dc.SetBkMode(oldMode);
}

// ---- Spectrum -----------------------------------------------------------------------------------

void CDrawCurve::ClearSpectrum() {
  std::lock_guard<std::mutex> lk(m_spectrumLock);
  m_nSpectrumCount = 0;
}

void CDrawCurve::SetBarCount(int nBars) {
  if (nBars < 1 || nBars > 0xFFFF) {
    TRACE("CDrawCurve::SetBarCount: %d bars refused\n", nBars);
    return;
  }
  std::lock_guard<std::mutex> lk(m_spectrumLock);
  m_nBarCount = static_cast<WORD>(nBars);
}

void CDrawCurve::SetSpectrumRange(int nMin, int nMax) {
  std::lock_guard<std::mutex> lk(m_spectrumLock);
  m_nSpectrumMin = nMin;
  m_nSpectrumMax = nMax;
}

int CDrawCurve::GetSpectrumCount() const {
  std::lock_guard<std::mutex> lk(m_spectrumLock);
  return m_nSpectrumCount;
}

int CDrawCurve::GetBarCount() const {
  std::lock_guard<std::mutex> lk(m_spectrumLock);
  return m_nBarCount;
}

void CDrawCurve::SetSpectrumData(int nCount, const double* pValues) {
  if (nCount < 0 || (nCount > 0 && pValues == nullptr)) return;
  {
    std::lock_guard<std::mutex> lk(m_spectrumLock);
    m_SpectrumData.assign(pValues, pValues + nCount);
    m_nSpectrumCount = nCount;
  }
  // The plot is painted only on the window's own thread; hand-overs from the capture thread
  // that arrive before it got round to painting share one repaint.
  if (IsOwnThread())
    DrawCurve(m_nSelFilterIndex);
  else if (m_hWnd && !m_bSpectrumPosted.exchange(true))
    ::PostMessage(m_hWnd, WM_SPECTRUM_READY, 0, 0);
}

LRESULT CDrawCurve::OnSpectrumReady(WPARAM, LPARAM) {
  m_bSpectrumPosted = false;
  DrawCurve(m_nSelFilterIndex);
  return 0;
}

template <typename F>
void CDrawCurve::ForEachBar(F bar) {
  std::lock_guard<std::mutex> lk(m_spectrumLock);
  const int count = m_nSpectrumCount, bars = m_nBarCount;
  if (count == 0 || bars == 0) return;
  const int width = m_rcPlot.Width();
  // Each bar stands over its own frequency range on the axis, so a tone lights the bar under its
  // frequency. Bars past the table (117 and up) hold the blocks from about 20.1 kHz on: above the
  // axis's last frequency, so they have no place on it and are not drawn.
  for (int i = 0; i < bars; ++i) {
    double low = 0, high = 0;
    if (!SpectrumBarRange(i, &low, &high)) break;
    const double v = SpectrumBarValue(m_SpectrumData.data(), count, bars, i);
    if (v < 0) continue;
    const int h = std::max(0, Trunc(v));
    const int plotLeft = static_cast<int>(m_rcPlot.left);
    const int left = plotLeft + Trunc(FreqToX(std::max(low, 20.0), width));
    const int right = std::max(left + 1, plotLeft + Trunc(FreqToX(high, width)));
    const CRect r(left, m_rcPlot.bottom - std::min(h, 0x7FFF), right, m_rcPlot.bottom);
    bar(r, h > m_nBarHighLevel ? m_crBarHigh : (h > m_nBarMidLevel ? m_crBarMid : m_crBarLow));
  }
}

void CDrawCurve::DrawSpectrum(CDC* pDC) {
  if (pDC == nullptr) return;
  CBrush frame(RGB(0, 0, 0));
  ForEachBar([&](const CRect& r, COLORREF colour) {
    pDC->FillSolidRect(&r, colour);
    if (m_bBarFrame) pDC->FrameRect(&r, &frame);
  });
}

// ---- Mouse editing ------------------------------------------------------------------------------

BOOL CDrawCurve::IsEditableKind() const {
  return g_CurRouteKind != kRouteNone && SlotOfKind(g_CurRouteKind) >= 0;
}

BOOL CDrawCurve::IsEditingAllowed() const {
  const int slot = g_CurRouteKind == kRouteNone ? -1 : SlotOfKind(g_CurRouteKind);
  if (slot < 0) return FALSE;
  switch (g_ViewRoutes[slot].editing) {
    case RouteEditing::kAlways:
      return TRUE;
    case RouteEditing::kOutputMode:
      return m_bOutputEditable && !IsBypassed(slot);
    case RouteEditing::kUserLimits:
      return g_SoundEnhancePage == 0;
    case RouteEditing::kUnlessBypassed:
      break;
  }
  return !IsBypassed(slot);
}

BOOL CDrawCurve::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(m_bOverFilter && m_hHandCursor ? m_hHandCursor : ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CDrawCurve::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_rcClient.PtInRect(point)) {
    // Only seen while the graph holds the capture: the end of a drag outside the graph.
    g_bCurveMouseLeave = 1;
    if (GetCapture() == this) ::ReleaseCapture();
    return;
  }
  if (!m_bTrackingLeave) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    m_bTrackingLeave = ::TrackMouseEvent(&tme);
  }
  if (IsEditingAllowed())
    if (CEQ* eq = GetRouteEQ(g_CurRouteKind)) TrackBand(eq, point);
  CStatic::OnMouseMove(nFlags, point);
}

void CDrawCurve::TrackBand(CEQ* pEQ, CPoint point) {
  // A band of another route (the kind changed without a channel setter) is no longer current.
  if (m_pCurFilter && !Holds(pEQ, m_pCurFilter)) m_pCurFilter = nullptr;
  CFilter* cur = m_pCurFilter;
  BOOL over = FALSE;
  if (cur && IsCrossover(cur)) {
    over = TrackCrossover(cur, point);
  } else if (cur && !HandleHolds(cur, point) && cur->m_bDragging) {
    DragStep(cur, point);
  } else if (cur && HandleHolds(cur, point)) {
    cur->m_bHot = TRUE;
    cur->m_bMouseExtra[0] = cur->m_bMouseExtra[1] = FALSE;
    if (cur->m_bDragging) DragStep(cur, point);
    over = HandleHolds(cur, point);
  } else if (const int i = FirstHandleAt(pEQ, point); i >= 0) {
    // Hovering selects the band; its tip shows at the next render.
    CFilter* f = pEQ->GetFilter(i);
    m_pCurFilter = f;
    f->m_bHot = TRUE;
    m_nSelFilterIndex = i;
    if (f->m_bWheelEdit && !f->m_bDragging) ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    over = TRUE;
  } else {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  }
  m_bOverFilter = over;
}

int CDrawCurve::FirstHandleAt(CEQ* pEQ, CPoint point) {
  for (INT_PTR i = 0; pEQ && i < pEQ->GetSize(); ++i)
    if (HandleHolds(pEQ->GetFilter(static_cast<int>(i)), point)) return static_cast<int>(i);
  return -1;
}

CFilter* CDrawCurve::TakeHandleAt(CPoint point) {
  // A press takes the handle under it whatever the moves before it left behind: a release clears
  // the hover state, a crossover step never sets it, and a press may come without any move.
  CEQ* eq = IsEditingAllowed() ? GetRouteEQ(g_CurRouteKind) : nullptr;
  if (m_pCurFilter && !Holds(eq, m_pCurFilter)) m_pCurFilter = nullptr;
  CFilter* f = m_pCurFilter && HandleHolds(m_pCurFilter, point) ? m_pCurFilter : nullptr;
  if (f == nullptr) {
    const int i = FirstHandleAt(eq, point);
    if (i < 0) return nullptr;
    f = eq->GetFilter(i);
    m_pCurFilter = f;
  }
  f->m_bHot = TRUE;
  m_bOverFilter = TRUE;
  return f;
}

void CDrawCurve::DragStep(CFilter* pFilter, CPoint point) {
  // The band stores its indexes on every step; only a step that changed one is drawn (at the
  // next paint, however many steps come before it) and reported (a step along the top edge
  // changes nothing).
  const short freq = pFilter->GetFreqIndex(), gain = pFilter->GetGainIndex();
  pFilter->DragBand(point, g_CurRouteKind);
  m_bDragChanged = pFilter->GetFreqIndex() != freq || pFilter->GetGainIndex() != gain;
  if (m_bDragChanged) {
    RaiseNotice(m_bCurveMoved, m_movedTarget, pFilter);
    InvalidatePlot();
  }
}

BOOL CDrawCurve::TrackCrossover(CFilter* pFilter, CPoint point) {
  if (pFilter->m_bDragging) {
    m_bDragChanged = pFilter->DragCrossover(point);
    if (m_bDragChanged) {
      InvalidatePlot();
      RaiseNotice(m_bCurveMoved, m_movedTarget, pFilter);
    }
    return TRUE;
  }
  if (HandleHolds(pFilter, point)) return TRUE;
  m_pCurFilter = nullptr;
  return FALSE;
}

void CDrawCurve::OnLButtonDown(UINT nFlags, CPoint point) {
  TRACE("CDrawCurve::OnLButtonDown\n");
  SetCapture();
  if (IsEditableKind()) StartDrag(point);
  CStatic::OnLButtonDown(nFlags, point);
}

void CDrawCurve::OnLButtonUp(UINT nFlags, CPoint point) {
  TRACE("CDrawCurve::OnLButtonUp\n");
  if (GetCapture() == this) ::ReleaseCapture();
  if (IsEditableKind()) EndDrag();
  CStatic::OnLButtonUp(nFlags, point);
}

void CDrawCurve::StartDrag(CPoint point) {
  CFilter* cur = TakeHandleAt(point);
  if (cur == nullptr) return;
  cur->m_bDragging = TRUE;
  cur->BeginDrag(point);
  SelectCurrent();
}

void CDrawCurve::EndDrag() {
  if (m_pCurFilter) m_pCurFilter->ClearMouseState();
  m_bOverFilter = FALSE;
}

void CDrawCurve::OnRButtonDown(UINT nFlags, CPoint point) {
  SetCapture();
  if (IsEditableKind()) ArmWheel(point);
  CStatic::OnRButtonDown(nFlags, point);
}

void CDrawCurve::OnRButtonUp(UINT nFlags, CPoint point) {
  // The capture the right button took goes with it, unless a left-button drag still runs.
  if (GetCapture() == this && ::GetKeyState(VK_LBUTTON) >= 0) ::ReleaseCapture();
  CStatic::OnRButtonUp(nFlags, point);
}

void CDrawCurve::ArmWheel(CPoint point) {
  SetFocus();  // wheel messages go to the focus
  CFilter* cur = m_pCurFilter && m_pCurFilter->m_bDragging ? m_pCurFilter : TakeHandleAt(point);
  if (cur == nullptr || cur->m_bDragging) return;
  const short type = cur->GetFilterType();
  if (type != kFilterPeak && type != kFilterLowShelf && type != kFilterHighShelf) return;
  cur->m_bDragging = FALSE;
  cur->m_bWheelEdit = TRUE;
  SelectCurrent();
  ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
}

void CDrawCurve::SelectCurrent() {
  // A page may have selected another band since this one was hovered; the band being edited is
  // the one the notices must name.
  CEQ* eq = GetRouteEQ(g_CurRouteKind);
  for (INT_PTR i = 0; eq && i < eq->GetSize(); ++i)
    if (eq->GetAt(i) == m_pCurFilter) m_nSelFilterIndex = static_cast<int>(i);
}

BOOL CDrawCurve::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  TRACE("鼠标滚动方向 = %d\n", zDelta);
  CFilter* cur = m_pCurFilter;
  if (cur == nullptr) return FALSE;
  if (!cur->m_bWheelEdit) return CStatic::OnMouseWheel(nFlags, zDelta, pt);
  const int step = zDelta < 0 ? -1 : (zDelta > 0 ? 1 : 0);
  const short type = cur->GetFilterType();
  if (step != 0 && type == kFilterPeak) {
    const int q = ClampQIndex(cur->GetQIndex()) + step;
    if (q < 0 || q > kMaxQIndex) return FALSE;
    cur->SetQIndex(static_cast<short>(q));
    cur->CalcQ();
    cur->CalcCurve();
  } else if (step != 0 && (type == kFilterLowShelf || type == kFilterHighShelf)) {
    const int slope = ClampSlopeIndex(cur->GetSlopeIndex()) + step;
    if (slope < 0 || slope > kMaxSlopeIndex) return FALSE;
    cur->SetSlopeIndex(static_cast<short>(slope));
    cur->UpdateSlope();
  } else {
    return CStatic::OnMouseWheel(nFlags, zDelta, pt);
  }
  InvalidatePlot();
  RaiseNotice(m_bQChanged, m_qTarget, cur);
  return TRUE;
}

void CDrawCurve::OnMouseLeave() {
  m_bTrackingLeave = FALSE;
  ResetHover();
}

void CDrawCurve::ResetHover() {
  // Leaving ends hover, drag and wheel mode at once, whoever gets the next mouse move.
  if (m_pCurFilter) m_pCurFilter->ClearMouseState();
  m_bOverFilter = FALSE;
  if (GetCapture() == this) ::ReleaseCapture();
  g_bCurveMouseLeave = 1;
}

// ---- Change notices -----------------------------------------------------------------------------

void CDrawCurve::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kNoticeTimer || m_pMainDlg == nullptr) return;
  DeliverNotices();
  // With no notice waiting the timer sleeps, keeping its phase, until a change wakes it.
  if (!m_bCurveMoved && !m_bQChanged && !m_bNoticesAsleep)
    m_bNoticesAsleep = zorbel::SkipTimerTicks(m_hWnd, kNoticeTimer, kNoticeSleepTicks);
}

void CDrawCurve::DeliverNotices() {
  if (m_pMainDlg == nullptr) return;  // they wait for the main window
  if (m_bCurveMoved) {
    m_bCurveMoved = FALSE;
    TRACE("CDrawCurve::DeliverNotices: the curve moved\n");
    SendNotice(WM_CURVE_FILTER_MOVED, m_movedTarget);
  }
  if (m_bQChanged) {
    m_bQChanged = FALSE;
    SendNotice(WM_CURVE_FILTER_Q_CHANGED, m_qTarget);
  }
}

void CDrawCurve::RaiseNotice(BOOL& flag, NoticeTarget& target, const CFilter* filter) {
  const int band = IndexIn(GetRouteEQ(g_CurRouteKind), filter);
  if (band < 0) return;
  const int route = ShownRouteNumber();
  if (flag && (target.band != band || target.route != route)) {
    DeliverNotices();
    m_nSelFilterIndex = band;  // the page that took the other edit may have selected its band
  }
  flag = TRUE;
  target = {band, route};
  if (!m_bNoticesAsleep) return;
  m_bNoticesAsleep = FALSE;
  zorbel::EndTimerSkip(m_hWnd, kNoticeTimer);
}

void CDrawCurve::SendNotice(UINT message, const NoticeTarget& target) {
  if (target.band < 0 || m_pMainDlg->GetSafeHwnd() == nullptr) return;
  ::SendMessage(m_pMainDlg->m_hWnd, message, static_cast<WPARAM>(target.band),
                static_cast<LPARAM>(target.route));
}
