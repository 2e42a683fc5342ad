/*
 * Geometry, hit testing and drawing for a vertical scroll bar, plus turning a press on it into a
 * new top row. VScrollBar is built from the bar's rectangle, the total rows, the visible rows and
 * the top row. It derives the arrows, the track and the thumb from these and from MaxTop.
 * ScrollBarTracker::Press uses HitTest to choose a step of one row or one page, or records the
 * grab offset for a thumb drag, which TopForThumb maps back to a row.
 */
#include "platform/ui/controls/scrollbar.h"

#include <algorithm>

#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/ctlcommon.h"

namespace zorbel::controls {

namespace {
// Keeps the thumb grabbable on long lists.
constexpr int kMinThumb = 8;

// A small arrow head pointing up or down, centred in `r`.
void DrawArrowGlyph(CDC& dc, const CRect& r, bool up, COLORREF colour) {
  constexpr int kHalfWidth = 4, kHeight = 4;
  const int cx = r.left + r.Width() / 2, top = r.top + (r.Height() - kHeight) / 2;
  zorbel::DrawArrow(dc, CRect(cx - kHalfWidth, top, cx + kHalfWidth, top + kHeight),
                    up ? zorbel::ArrowWay::kUp : zorbel::ArrowWay::kDown, colour);
}
}  // namespace

VScrollBar::VScrollBar(const CRect& bar, int total, int visible, int top)
    : m_bar(bar), m_total(std::max(0, total)), m_visible(std::max(1, visible)), m_top(top) {}

// The arrows are square at the bar's width, but shrink to half the height on a short bar so the
// two arrows never overlap.
int VScrollBar::ArrowHeight() const { return std::min(m_bar.Width(), m_bar.Height() / 2); }

CRect VScrollBar::Track() const {
  return CRect(m_bar.left, m_bar.top + ArrowHeight(), m_bar.right, m_bar.bottom - ArrowHeight());
}

CRect VScrollBar::Thumb() const {
  const CRect track = Track();
  const int length = track.Height();
  // With nothing to scroll, or no track left, the thumb is an empty rectangle. HitTest and Draw
  // treat that as having no thumb.
  if (MaxTop() == 0 || length <= 0) return CRect(track.left, track.top, track.right, track.top);
  // For example, a 100 px track with 10 of 50 rows visible gives a 20 px thumb. With 1000 rows the
  // result would be 1 px, which is raised to kMinThumb.
  const int thumb = std::min(length, std::max(kMinThumb, length * m_visible / std::max(1, m_total)));
  const int y = track.top + (length - thumb) * std::clamp(m_top, 0, MaxTop()) / MaxTop();
  return CRect(track.left, y, track.right, y + thumb);
}

VScrollBar::Part VScrollBar::HitTest(CPoint p) const {
  if (!m_bar.PtInRect(p)) return Part::kNone;
  const CRect track = Track(), thumb = Thumb();
  if (p.y < track.top) return Part::kUpArrow;
  if (p.y >= track.bottom) return Part::kDownArrow;
  // Without a thumb, the track itself is not clickable.
  if (thumb.IsRectEmpty()) return Part::kNone;
  if (p.y < thumb.top) return Part::kPageUp;
  if (p.y >= thumb.bottom) return Part::kPageDown;
  return Part::kThumb;
}

int VScrollBar::TopForThumb(int thumbTop) const {
  const CRect track = Track(), thumb = Thumb();
  const int travel = track.Height() - thumb.Height();
  if (travel <= 0) return 0;
  const int offset = std::clamp(thumbTop - static_cast<int>(track.top), 0, travel);
  // Adding travel/2 rounds to the nearest row. For example, with travel 80, MaxTop 40 and offset
  // 30, the result is (1200 + 40) / 80 = 15.
  return (offset * MaxTop() + travel / 2) / travel;
}

void VScrollBar::Draw(CDC& dc) const {
  dc.FillSolidRect(&m_bar, GetSysColor(COLOR_SCROLLBAR));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The arrow glyphs are grey when there is nothing to scroll.
  const COLORREF glyph = GetSysColor(MaxTop() > 0 ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const CRect track = Track();
  const CRect up(m_bar.left, m_bar.top, m_bar.right, track.top);
  const CRect down(m_bar.left, track.bottom, m_bar.right, m_bar.bottom);
  for (const CRect& arrow : {up, down}) {
    dc.FillSolidRect(&arrow, face);
    DrawEdge3d(&dc, arrow, false);
  }
  DrawArrowGlyph(dc, up, true, glyph);
  DrawArrowGlyph(dc, down, false, glyph);
  const CRect thumb = Thumb();
  if (thumb.IsRectEmpty()) return;
  dc.FillSolidRect(&thumb, face);
  DrawEdge3d(&dc, thumb, false);
}

int ScrollBarTracker::Press(const VScrollBar& bar, CPoint p, int top, int page) {
  int to = top;
  switch (bar.HitTest(p)) {
    case VScrollBar::Part::kUpArrow:
      to = top - 1;
      break;
    case VScrollBar::Part::kDownArrow:
      to = top + 1;
      break;
    case VScrollBar::Part::kPageUp:
      to = top - page;
      break;
    case VScrollBar::Part::kPageDown:
      to = top + page;
      break;
    case VScrollBar::Part::kThumb:
      // Stores where in the thumb the press landed, so a drag keeps the thumb under the same
      // point; the top row does not move.
      m_grab = p.y - bar.Thumb().top;
      break;
    case VScrollBar::Part::kNone:
      break;
  }
  // Clamps the result so that steps made at either end stay between 0 and MaxTop.
  return std::clamp(to, 0, bar.MaxTop());
}

}  // namespace zorbel::controls
