// The frame every page shares: it paints its own background, keeps key-downs away from the
// dialog manager (no Tab navigation, no default or cancel button: Enter and Escape only move the
// focus to the page, which commits a typed value), and lets go of a graph handle the mouse left
// hot when it comes over the page.
#pragma once

#include <optional>

#include "platform/ui/dialog.h"

class CAudioData;

// The graph's two band notices: a band moved, or its Q or slope changed.
enum class CurveNotice { kMoved, kQChanged };

// What the tool strip shows after a side button: whether the EQ now shown is bypassed (set only
// where an unlink may change it), and the page to show when that side lives on another page (-1:
// none).
struct SidePressed {
  std::optional<bool> bypassed;
  int showPage = -1;
};

class CPageDlg : public CDialog {
 public:
  explicit CPageDlg(UINT nIDTemplate, CWnd* pParent = nullptr);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A page never closes.
  void OnOK() override {}
  void OnCancel() override {}

  // What the main window and its bars ask of a page, each page class answering for its own; by
  // default a page does nothing.
  // Right after the main window made the page, still hidden.
  virtual void AfterCreate() {}
  // The page bar shows the page, its route already set: the page reads what it shows from the model.
  virtual void ShowFromData() {}
  // The tool strip reset the EQ the page edits; PointsGraphAfterReset: the graph is then pointed
  // at that EQ again, its first band selected.
  virtual void AfterEQReset() {}
  virtual bool PointsGraphAfterReset() const { return false; }
  // The tool strip bypassed the EQ the page edits, or took the bypass back.
  virtual void AfterEQBypass() {}
  // The tool strip's side button `side` (0 Sync, 1 Left, 2 Right) on the page.
  virtual SidePressed PressSide(CAudioData& doc, int side);
  // A band notice of the graph for the route channel the page owns as child `child` (the view
  // table's PageOwns). FALSE: the page takes no notices, another page that owns the EQ does.
  virtual BOOL TakeCurveNotice(int child, CurveNotice notice, int band);

 protected:
  // Whether the EQ view page `page` edits now is bypassed.
  static bool ShownEQBypassed(CAudioData& doc, int page);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  // FALSE: only the inner panel is painted (pages hosted inside another page).
  BOOL m_bPaintBackground = TRUE;
  // FALSE: only the background is painted (a host page whose children bring their own panel).
  BOOL m_bPaintPanel = TRUE;

  DECLARE_MESSAGE_MAP()
};

// Hands a band notice to the band columns of `page`: UpdateFilterFromCurve on a move,
// UpdateFilterQFromCurve on a Q or slope change; nothing before the page's window exists.
template <class Page>
BOOL PassCurveNotice(Page& page, CurveNotice notice, int band) {
  if (page.GetSafeHwnd() == nullptr) return TRUE;
  if (notice == CurveNotice::kMoved)
    page.UpdateFilterFromCurve(band);
  else
    page.UpdateFilterQFromCurve(band);
  return TRUE;
}
