// The vertical scroll bar the lists draw in their own client area: an arrow button at each end,
// the track between them and a thumb as long as the share of the rows shown. A press on an arrow
// moves one row, on the track one page towards the press; the thumb follows the pointer while held.
#pragma once

#include "platform/gfx/dc.h"
#include "platform/ui/windefs.h"

namespace zorbel::controls {

// Width of a list's scroll bar.
inline constexpr int kScrollBarWidth = 16;

class VScrollBar {
 public:
  enum class Part { kNone, kUpArrow, kDownArrow, kPageUp, kPageDown, kThumb };

  // `bar`: where the bar stands; `total` rows, `visible` of them fit, the first shown is `top`.
  VScrollBar(const CRect& bar, int total, int visible, int top);

  int MaxTop() const { return m_total > m_visible ? m_total - m_visible : 0; }
  CRect Thumb() const;
  Part HitTest(CPoint p) const;
  void Draw(CDC& dc) const;
  // The first row shown when the thumb's top stands at `thumbTop`.
  int TopForThumb(int thumbTop) const;

 private:
  int ArrowHeight() const;
  CRect Track() const;

  CRect m_bar;
  int m_total, m_visible, m_top;
};

// A press on the bar and the thumb drag that may follow; each step answers the new first row.
class ScrollBarTracker {
 public:
  // `page`: the rows a press on the track moves.
  int Press(const VScrollBar& bar, CPoint p, int top, int page);
  bool Dragging() const { return m_grab >= 0; }
  int Drag(const VScrollBar& bar, CPoint p) const { return bar.TopForThumb(p.y - m_grab); }
  void End() { m_grab = -1; }

 private:
  int m_grab = -1;  // where in the thumb the pointer holds it; -1: not dragging
};

}  // namespace zorbel::controls
