// CDrawCurve: the response graph under the module pages. It shows the summed response of one
// module channel over three frequency decades and +12 .. -24 dB, lets the user drag that channel's
// bands and crossover filters and step a band's Q with the wheel, and draws the audio-input
// spectrum behind the curves.
//
// The graph keeps no EQ data and no route of its own: it draws the route the view state shows
// (g_CurRouteKind) on the channel the view state keeps for it (RouteChannel), from the parameter
// document. A page that shows its EQ makes it let go of the band it tracked (DropTrackedBand) and
// redraw (DrawCurve). Edits go straight into the CFilter objects; every 150 ms, or at once when the
// main window asks, the graph tells it which band of which route changed.
//
// Everything runs on the thread that owns the window, except the spectrum hand-over
// (SetBarCount, SetSpectrumRange, SetSpectrumData), which the capture thread may call: the values
// are copied under a lock and the plot is repainted on the window's own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/appmessages.h"  // the change notices
#include "model/audiodata.h"
#include "model/viewtable.h"  // route kinds and the route rows
#include "platform/core/geometry.h"
#include "platform/gfx/gdiobj.h"
#include "platform/ui/controls/static.h"

class CDC;
namespace Gdiplus {
class Graphics;
class Brush;
struct PointF;
}  // namespace Gdiplus
class CFilter;
class CEQ;

// The analyser value bin a bar stands for: the bin nearest its frequency, each bin being
// 44100 / 8192 Hz wide; -1 for a bar past g_SpectrumFreqTable or a bin past `count`.
int SpectrumBarBin(int bar, int count);
// The value bar `bar` shows (-1: none): the largest value among the bins within its frequency
// range (SpectrumBarRange), or its own bin's value where that range holds no bin.
double SpectrumBarValue(const double* values, int count, int bars, int bar);
// The frequency range bar `bar` stands over on the graph's axis: from the geometric middle between
// its table frequency and the one below to that between it and the one above (the outer bars
// reach as far past their frequency as the inner ones). FALSE for a bar without a table frequency.
BOOL SpectrumBarRange(int bar, double* lowHz, double* highHz);

// The first row of `plot` from which down the area under a curve is filled from edge to edge,
// drawn as the graph draws it: a closed cardinal spline (tension 0.5) through the ring of
// `count` points bottom-left corner, top-left corner, the curve's points left to right, top-right
// corner, bottom-right corner. The plot's bottom where there is no such row.
LONG RowsUnderClosedCurve(const Gdiplus::PointF* ring, int count, const CRect& plot);

class CDrawCurve : public CStatic {
 public:
  static constexpr UINT_PTR kNoticeTimer = 30;
  static constexpr UINT kNoticeMs = 150;

  CDrawCurve();
  ~CDrawCurve() override;
  CDrawCurve(const CDrawCurve&) = delete;
  CDrawCurve& operator=(const CDrawCurve&) = delete;
  // The fonts of the handles' labels and of the tip, which the main window's first frame shows.
  static LOGFONT LabelLogFont();
  static LOGFONT TipLogFont();

  // ---- Set-up, in this order once the window exists.
  void SetAudioData(CAudioData* pData);
  void InitLayout();
  void SetMainDlg(CWnd* pDlg) { m_pMainDlg = pDlg; }
  // The layout of InitLayout without starting the notice timer (after the window moved).
  void RecalcLayout();

  // ---- Routes: the graph shows g_CurRouteKind on the channel the view state keeps for it.
  // Lets go of the band the mouse tracked, as a page that shows another EQ or channel must.
  void DropTrackedBand();

  // The band set the route kind edits on the channel shown; null for kinds without one.
  CEQ* GetRouteEQ(int nKind) const;

  // ---- Drawing.
  // Selects the band and repaints the plot of the current route at once.
  void DrawCurve(int nSelFilterIndex);
  void RenderPlot(CEQ* pEQ, int nChannel);

  // ---- Spectrum.
  void ShowSpectrum(BOOL bShow) { m_bShowSpectrum = bShow; }
  void ClearSpectrum();
  // Counts below 1 are refused.
  void SetBarCount(int nBars);
  void SetSpectrumRange(int nMin, int nMax);
  // Any thread: copies the values; the plot is repainted on the window's thread.
  void SetSpectrumData(int nCount, const double* pValues);
  void DrawSpectrum(CDC* pDC);

  // ---- State that pages, the tool strip and the main window read or write.
  CWnd* m_pMainDlg = nullptr;
  CAudioData* m_pAudioData = nullptr;
  CFilter* m_pCurFilter = nullptr;
  HCURSOR m_hHandCursor = nullptr;
  int m_nGridX[27] = {};
  CRect m_rcClient;
  CRect m_rcPlot;
  BOOL m_bOverFilter = FALSE;
  BOOL m_bDragChanged = FALSE;
  // A drag moved a band or crossover (WM_CURVE_FILTER_MOVED), the wheel stepped a band's Q or
  // slope (WM_CURVE_FILTER_Q_CHANGED): notices the graph owes the main window.
  BOOL m_bCurveMoved = FALSE;
  BOOL m_bQChanged = FALSE;
  // The notice timer skips its ticks while no notice waits (RaiseNotice wakes it).
  static constexpr std::uint64_t kNoticeSleepTicks = std::uint64_t{1} << 32;
  BOOL m_bNoticesAsleep = FALSE;
  // Sends the notices still owed now, as the timer would: the main window calls it before it
  // handles what the user does next elsewhere, so the page takes the edit while it still shows
  // the page, channel and link the edit was made on.
  void DeliverNotices();
  int m_nSelFilterIndex = -1;
  CFont m_font;
  BOOL m_bOutputEditable = TRUE;
  BOOL m_bShowSpectrum = FALSE;
  int m_nBarHighLevel = 80;
  int m_nBarMidLevel = 60;
  COLORREF m_crBarLow = RGB(0, 195, 0);
  COLORREF m_crBarMid = RGB(0, 195, 0);
  COLORREF m_crBarHigh = RGB(0, 195, 0);
  BOOL m_bBarFrame = TRUE;

  int GetSpectrumCount() const;
  int GetBarCount() const;

 protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSpectrumReady(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  struct Layer;
  struct Paint;
  struct Buffers;
  struct Gradient;

  // The route row of a kind (the music row for kRouteNone, which keeps music's bands); -1: none.
  static int SlotOfKind(int nKind);

  void LoadHandCursor();
  void Layout();
  // The data object and band set of a route row on the channel shown; null without a document.
  CAudioModule* RouteData(int slot) const;
  CEQ* RouteEQ(int slot) const;

  // Mouse editing.
  BOOL IsEditableKind() const;
  BOOL IsEditingAllowed() const;
  BOOL IsBypassed(int slot) const;
  void TrackBand(CEQ* pEQ, CPoint point);
  BOOL TrackCrossover(CFilter* pFilter, CPoint point);
  void DragStep(CFilter* pFilter, CPoint point);
  void StartDrag(CPoint point);
  void EndDrag();
  void ArmWheel(CPoint point);
  // The first band of the set whose handle holds the point, or -1.
  static int FirstHandleAt(CEQ* pEQ, CPoint point);
  // The editable handle a press at the point takes (the current band first), made current and
  // hot; nullptr where there is none or the route takes no edits.
  CFilter* TakeHandleAt(CPoint point);
  void SelectCurrent();
  void ResetHover();
  // What a waiting notice names: the band and route number of the edit, whatever the graph shows
  // when the notice goes out.
  struct NoticeTarget {
    int band = -1;
    int route = 0;
  };
  // Raises a notice for an edit of `filter` on the route shown and wakes the notice timer; a
  // notice still owed for another band or route goes out first, so none replaces another.
  void RaiseNotice(BOOL& flag, NoticeTarget& target, const CFilter* filter);
  void SendNotice(UINT message, const NoticeTarget& target);
  // The selected band as an index the current route's band set holds; -1 when it holds none.
  int ValidSelection(const CEQ* pEQ) const;

  // Drawing. The plot is composed in a back buffer and copied to the window; a drag or wheel
  // step only invalidates it, so the plot is rendered once per paint however many steps come.
  bool PrepareBuffers();
  void DrawStaticLayer(CDC& dc);
  // The parts of the plot that differ from the last composition are left in the buffers.
  bool ComposePlot(CEQ* pEQ);
  // What the curve layer (everything drawn over the bars) shows: equal keys, equal pictures.
  std::string CurveLayerKey(CEQ* pEQ, int slot);
  void DrawPlotBase(CDC& dc);
  // Where the plot's pictures start: at or a little above and left of the plot's corner, on a
  // pixel edge of the window's surface, so that their pixels are the window's pixels.
  CPoint PlotPictureCorner() const;
  // A memory DC with a bitmap from `corner` to the plot's bottom-right corner, its logical
  // coordinates the window's.
  bool MakePlotDC(CDC& dc, CBitmap& bitmap, CPoint corner) const;
  void DrawCurveLayer(CDC& dc, CEQ* pEQ, int slot);
  // A spectrum frame from the curve layer's pictures; false when they were not made yet.
  bool ComposeFromBackdrops(CEQ* pEQ, int slot);
  // Calls `bar` with each spectrum bar's rectangle and colour, in drawing order.
  template <typename F>
  void ForEachBar(F bar);
  void ShowPlot(CDC& target, const CRect& part);
  void InvalidatePlot();
  int CollectLayers(int slot, Layer* layers) const;
  void DrawLayerFills(CDC& dc, const Layer* layers, int count);
  // The brush that fills under a curve with the gradient from `top` (plot's top) to `bottom`.
  const Gdiplus::Brush& FillBrush(DWORD top, DWORD bottom);
  void DrawLayerLines(Gdiplus::Graphics& g, const Layer* layers, int count);
  void DrawGrid(CDC& dc);
  void DrawBypassMark(CDC& dc);
  void DrawHandles(Gdiplus::Graphics& g, CEQ* pEQ);
  void DrawTip(CDC& dc, CEQ* pEQ, int slot);
  // The band whose tip the plot shows, or nullptr.
  CFilter* TipFilter(CEQ* pEQ) const;
  COLORREF TipColour(int slot) const;
  void LayoutTip(CFilter* pFilter, CEQ* pEQ) const;
  BOOL IsOwnThread() const;

  NoticeTarget m_movedTarget;
  NoticeTarget m_qTarget;

  CFont m_fontBypass;
  CFont m_fontTip;
  std::unique_ptr<Paint> m_pPaint;
  std::unique_ptr<Buffers> m_pBuffers;
  BOOL m_bTrackingLeave = FALSE;
  // The window's plot shows the back buffer's picture as it was last composed.
  BOOL m_bPlotShown = FALSE;
  DWORD m_nOwnThread = 0;

  // Spectrum, shared with the capture thread.
  mutable std::mutex m_spectrumLock;
  std::vector<double> m_SpectrumData;
  int m_nSpectrumCount = 0;
  WORD m_nBarCount = 128;
  int m_nSpectrumMin = 0;
  int m_nSpectrumMax = 10;
  std::atomic<bool> m_bSpectrumPosted{false};
};

// The one response graph, owned by the main window.
extern CDrawCurve* g_pDrawCurve;
